#pragma once
#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/EasyHandles.h"
#include "platform/net/HttpRequest.h"

namespace net {

// One request's libcurl handle with its buffers. Built on the main thread
// from the request, then driven and ended on the network thread.
class CurlTransfer {
 public:
  using Clock = std::chrono::steady_clock;

  // Nothing, with the reason in `refusal`, for a request that must not go
  // out (a header that would split the request, a file part it cannot read).
  // The easy handle comes from `handles` and goes back there at the end.
  static std::unique_ptr<CurlTransfer> make(std::uint64_t id, const HttpRequest& request,
                                            std::chrono::milliseconds timeout, EasyHandles& handles,
                                            HttpError& refusal);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  std::uint64_t id() const { return id_; }
  CURL* easy() const { return easy_; }

  // The time-out counts from the last byte that moved either way; besides,
  // every request ends at its total deadline (see HttpRequest::setTimeout).
  Clock::time_point deadline() const;
  void begin();

  // An answer is kept up to this many bytes; one more ends the transfer as
  // a failure, with no body, so no reader takes a cut answer for a whole
  // one (a web page, say) and a hostile answer cannot fill the memory.
  static constexpr std::size_t kMaxAnswerBytes = 10 * 1024 * 1024;
  static constexpr int kTotalTimeouts = HttpRequest::kTotalTimeouts;
  // The pace an upload's body is granted beyond an ordinary request's total:
  // a slow mobile link's, so a large file that keeps moving still finishes.
  static constexpr std::uint64_t kUploadBytesPerSecond = 16 * 1024;

  HttpRequest::Outcome outcome(CURLcode result);
  HttpRequest::Outcome timedOut();

 private:
  CurlTransfer(std::uint64_t id, std::chrono::milliseconds timeout, EasyHandles& handles,
               std::string fallbackCharset, bool makesText);
  bool setUp(const HttpRequest& request, HttpError& refusal);
  void setUpUrlEncoded(const HttpRequest& request);
  // Adds the body's size to `bodyBytes`.
  bool setUpMultipart(const HttpRequest& request, HttpError& refusal, std::uint64_t& bodyBytes);
  HttpRequest::Outcome collect(HttpError error);

  // Makes room for the whole body the answer announces, at its first bytes:
  // a camera photo grown by doubling would hold up to twice its size, and
  // for a moment its last two copies.
  void reserveForLength();
  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
  static int onProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t,
                        curl_off_t uploaded);

  std::uint64_t id_;
  EasyHandles& handles_;
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  curl_mime* mime_ = nullptr;
  std::string postBody_;
  std::chrono::milliseconds timeout_;
  std::string fallbackCharset_;
  bool makesText_;
  std::chrono::milliseconds total_{0};
  bool cut_ = false;  // the answer went past kMaxAnswerBytes
  Clock::time_point started_ = Clock::now();
  Clock::time_point lastActivity_ = Clock::now();
  curl_off_t downloaded_ = 0;
  curl_off_t uploaded_ = 0;
  Bytes body_;
  Headers headers_;
  char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace net
