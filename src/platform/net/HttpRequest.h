#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/HttpRequestDelegate.h"

namespace net {

using Bytes = std::vector<std::uint8_t>;
using Headers = std::vector<std::pair<std::string, std::string>>;

// tooLarge: the answer went past the size an answer may have
// (CurlTransfer::kMaxAnswerBytes); no part of it is kept.
enum class FailureKind { none, timedOut, cancelled, tooLarge, other };

struct HttpError {
  FailureKind kind = FailureKind::none;
  std::string message;
};

// One part of a request's form, in the order it was added.
struct FormPart {
  enum class Kind { field, file, data };
  Kind kind = Kind::field;
  std::string name;
  std::string value;  // the field's text, or the file part's local path
  Bytes data;
  std::string fileName;
  std::string contentType;
};

// One HTTP exchange: built on the main thread, started by the client or a
// request queue, and answered on the main thread through its delegate and
// its completion. A request with form content goes out as a POST (multipart
// as soon as it holds a file or data part, else url-encoded); redirects are
// not followed. Main thread only.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  using Completion = std::function<void(const std::shared_ptr<HttpRequest>&)>;

  explicit HttpRequest(std::string url);
  virtual ~HttpRequest() = default;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  static std::shared_ptr<HttpRequest> make(std::string url);

  const std::string& url() const { return url_; }
  // "GET" until form content is added, then "POST"; any method may be set.
  const std::string& method() const { return method_; }
  void setMethod(std::string method);

  void addHeader(std::string name, std::string value);
  const Headers& headers() const { return headers_; }

  void addField(std::string name, std::string value);
  // The file is read when the request goes out; its name is the path's last
  // component and its content type follows the extension.
  void addFile(std::string name, std::string path);
  void addData(std::string name, Bytes data, std::string fileName = "file",
               std::string contentType = "application/octet-stream");
  const std::vector<FormPart>& form() const { return form_; }

  // Without one, the client's default applies. The time-out counts from the
  // last byte that moved; besides, a request ends at a total deadline, so a
  // server that trickles cannot hold it for ever: three time-outs in all, and
  // for an upload as much again as its body takes at a slow but real pace.
  void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  std::chrono::milliseconds timeout() const { return timeout_; }
  // A total deadline of its own in place of that rule; zero for the rule.
  void setTotalTimeout(std::chrono::milliseconds total) { totalTimeout_ = total; }
  std::chrono::milliseconds totalTimeout() const { return totalTimeout_; }
  // An ordinary request's total deadline, in its time-outs: a healthy answer
  // on a slow link fits in a few of them.
  static constexpr int kTotalTimeouts = 3;

  // The character set of the answer text when the answer names none and its
  // bytes are not UTF-8 (GB 18030 when not set).
  void setPreferredEncoding(std::string charset) { preferredEncoding_ = std::move(charset); }
  const std::string& preferredEncoding() const { return preferredEncoding_; }
  // Whether the client makes the answer's text (responseString) from its
  // bytes by decodeAnswerText, as it does unless told not to. A caller that
  // reads the bytes by a rule of its own (a web page's) turns it off, so no
  // text is made to be thrown away on the network thread, which serves
  // every request.
  void setMakesText(bool makes) { makesText_ = makes; }
  bool makesText() const { return makesText_; }

  void setDelegate(std::weak_ptr<HttpRequestDelegate> delegate) { delegate_ = std::move(delegate); }
  // Runs after the delegate, whether the request finished or failed.
  void setCompletion(Completion completion) { completion_ = std::move(completion); }

  void start();
  // Nothing is delivered after a cancel, not even an answer already on its
  // way to the main thread.
  void cancel();
  bool isStarted() const { return state_ != State::built; }
  bool isEnded() const { return state_ == State::ended; }

  // The outcome, once delivered.
  int status() const { return status_; }
  const Headers& responseHeaders() const { return responseHeaders_; }
  std::string responseHeader(const std::string& name) const;  // case-insensitive
  const Bytes& responseData() const { return responseData_; }
  const std::string& responseString() const { return responseString_; }
  const HttpError& error() const { return error_; }
  bool failed() const { return error_.kind != FailureKind::none; }
  void setError(HttpError error) { error_ = std::move(error); }

  // What the client hands over when the exchange ends.
  struct Outcome {
    int status = 0;
    Headers headers;
    Bytes body;
    std::string text;
    HttpError error;
  };

 private:
  friend class HttpClient;
  friend class RequestQueue;
  enum class State { built, started, ended };
  enum class Ending { finished, failed, dropped };
  using EndObserver = std::function<void(const std::shared_ptr<HttpRequest>&, Ending)>;

  void addPart(FormPart part);
  void markStarted(std::uint64_t transfer);
  void deliver(Outcome outcome);
  // Ends the request as cancelled and reports that failure (a queue's cancel).
  void failCancelled();
  void notifyEnd(Ending ending);

  std::string url_;
  std::string method_ = "GET";
  bool methodSet_ = false;
  Headers headers_;
  std::vector<FormPart> form_;
  std::chrono::milliseconds timeout_{0};
  std::chrono::milliseconds totalTimeout_{0};
  std::string preferredEncoding_;
  bool makesText_ = true;
  std::weak_ptr<HttpRequestDelegate> delegate_;
  Completion completion_;
  EndObserver endObserver_;

  State state_ = State::built;
  std::uint64_t transfer_ = 0;

  int status_ = 0;
  Headers responseHeaders_;
  Bytes responseData_;
  std::string responseString_;
  HttpError error_;
};

}  // namespace net
