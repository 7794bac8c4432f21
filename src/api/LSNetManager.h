#pragma once
#include <functional>
#include <optional>
#include <string>

#include "api/SrvBasicMgr.h"
#include "platform/foundation/Json.h"

// Small GET and form POST requests outside the message road; the caller's
// block gets the outcome and the parsed answer on the main thread. Holds no
// state; started on the main thread.
class LSNetManager {
 public:
  static LSNetManager& shareInstance();

  // success: the request went through with an HTTP status of 2xx. json: the
  // answer when it parses to a non-empty object or list.
  using LSNetResultBlock = std::function<void(bool success, std::optional<foundation::Json> json)>;

  // The URL may hold raw blanks and Chinese text; it is escaped here.
  void requestGetWithUrl(const std::string& url, LSNetResultBlock block);
  void requestPostWithUrl(const std::string& url, const ReqDic& params, LSNetResultBlock block);

  static std::optional<foundation::Json> parseJsonWithString(const std::string& text);

 private:
  LSNetManager() = default;
  static void send(const std::shared_ptr<net::HttpRequest>& request, LSNetResultBlock block);
};
