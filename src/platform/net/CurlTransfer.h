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
  // an ordinary request ends at a total deadline, so a server that trickles
  // cannot hold it for ever. An upload keeps the idle rule alone: a long one
  // that keeps moving must finish.
  Clock::time_point deadline() const;
  void begin();

  // An answer is kept up to this many bytes; one more ends the transfer as
  // a failure, with no body, so no reader takes a cut answer for a whole
  // one (a web page, say) and a hostile answer cannot fill the memory.
  static constexpr std::size_t kMaxAnswerBytes = 10 * 1024 * 1024;
  // The total deadline of an ordinary request, in idle time-outs: a healthy
  // answer on a slow link fits in a few of them, and a reader waits no more
  // than this on one that trickles.
  static constexpr int kTotalTimeouts = 3;

  HttpRequest::Outcome outcome(CURLcode result);
  HttpRequest::Outcome timedOut();

 private:
  CurlTransfer(std::uint64_t id, std::chrono::milliseconds timeout, EasyHandles& handles,
               std::string fallbackCharset);
  bool setUp(const HttpRequest& request, HttpError& refusal);
  void setUpUrlEncoded(const HttpRequest& request);
  bool setUpMultipart(const HttpRequest& request, HttpError& refusal);
  HttpRequest::Outcome collect(HttpError error);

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
  bool upload_ = false;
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
