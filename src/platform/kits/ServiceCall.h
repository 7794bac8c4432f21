#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/kits/KitUrl.h"
#include "platform/net/HttpRequest.h"

namespace kits {

// What an outside service answered: the HTTP status (0 when no answer
// came) and its JSON object, if it sent one.
struct ServiceAnswer {
  int status = 0;
  std::optional<foundation::Json> json;
  bool ok() const { return status >= 200 && status < 300 && json.has_value(); }
  // A text member of the answer ("" when missing or not text).
  std::string text(const char* name) const;
  // A whole-number member, as a number or as decimal text; -1 when neither.
  long long number(const char* name) const;

  // An answer that came with this status and text: its JSON when the text
  // is a JSON object.
  static ServiceAnswer of(int status, const std::string& text);
};

// One call of an outside service under KitConfig::servicesUrl(), answered
// on the main thread. Logs name the path only, never what was sent.
class ServiceCall {
 public:
  using Done = std::function<void(const ServiceAnswer&)>;

  static std::string url(const std::string& path);
  static void post(const std::string& path, const UrlFields& fields, Done done,
                   std::vector<net::FormPart> dataParts = {});
  // The request, so that its caller can cancel it.
  static std::shared_ptr<net::HttpRequest> get(const std::string& path, const UrlFields& query, Done done);

 private:
  static void send(const std::shared_ptr<net::HttpRequest>& request, const std::string& path, Done done);
};

}  // namespace kits
