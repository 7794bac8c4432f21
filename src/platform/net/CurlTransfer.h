#pragma once
#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/HttpRequest.h"

namespace net {

// One request's libcurl handle with its buffers. Built on the main thread
// from the request, then driven and ended on the network thread.
class CurlTransfer {
 public:
  using Clock = std::chrono::steady_clock;

  // Nothing, with the reason in `refusal`, for a request that must not go
  // out (a header that would split the request, a file part it cannot read).
  static std::unique_ptr<CurlTransfer> make(std::uint64_t id, const HttpRequest& request,
                                            std::chrono::milliseconds timeout, HttpError& refusal);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  std::uint64_t id() const { return id_; }
  CURL* easy() const { return easy_; }

  // The time-out counts from the last byte that moved either way.
  Clock::time_point deadline() const { return lastActivity_ + timeout_; }
  void begin() { lastActivity_ = Clock::now(); }

  HttpRequest::Outcome outcome(CURLcode result);
  HttpRequest::Outcome timedOut();

 private:
  CurlTransfer(std::uint64_t id, std::chrono::milliseconds timeout, std::string fallbackCharset);
  bool setUp(const HttpRequest& request, HttpError& refusal);
  void setUpUrlEncoded(const HttpRequest& request);
  bool setUpMultipart(const HttpRequest& request, HttpError& refusal);
  HttpRequest::Outcome collect(HttpError error);

  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
  static int onProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t,
                        curl_off_t uploaded);

  std::uint64_t id_;
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  curl_mime* mime_ = nullptr;
  std::string postBody_;
  std::chrono::milliseconds timeout_;
  std::string fallbackCharset_;
  Clock::time_point lastActivity_ = Clock::now();
  curl_off_t downloaded_ = 0;
  curl_off_t uploaded_ = 0;
  Bytes body_;
  Headers headers_;
  char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace net
