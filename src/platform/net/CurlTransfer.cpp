#include "platform/net/CurlTransfer.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/foundation/UrlEscape.h"
#include "platform/net/ContentTypes.h"
#include "platform/net/HeaderLines.h"
#include "platform/net/TextDecoding.h"

namespace net {
namespace {

// A line break (or a NUL, which would cut the line short) in a header or the
// method would let a caller's text start a header or request of its own.
bool breaksLine(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool isReadableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), R_OK) == 0;
}

bool isMultipart(const std::vector<FormPart>& form) {
  for (const FormPart& part : form) {
    if (part.kind != FormPart::Kind::field) return true;
  }
  return false;
}

std::string urlEncodedForm(const std::vector<FormPart>& form) {
  std::string body;
  for (const FormPart& part : form) {
    if (!body.empty()) body += '&';
    body += foundation::escapeUrlComponent(part.name);
    body += '=';
    body += foundation::escapeUrlComponent(part.value);
  }
  return body;
}

}  // namespace

CurlTransfer::CurlTransfer(std::uint64_t id, std::chrono::milliseconds timeout,
                           EasyHandles& handles, std::string fallbackCharset, bool makesText)
    : id_(id),
      handles_(handles),
      timeout_(timeout),
      fallbackCharset_(std::move(fallbackCharset)),
      makesText_(makesText) {}

CurlTransfer::~CurlTransfer() {
  // The reset drops the handle's hold on the header list and the form
  // before they are freed.
  handles_.giveBack(easy_);
  curl_mime_free(mime_);
  curl_slist_free_all(headerList_);
}

std::unique_ptr<CurlTransfer> CurlTransfer::make(std::uint64_t id, const HttpRequest& request,
                                                 std::chrono::milliseconds timeout,
                                                 EasyHandles& handles, HttpError& refusal) {
  std::unique_ptr<CurlTransfer> transfer(
      new CurlTransfer(id, timeout, handles, request.preferredEncoding(), request.makesText()));
  if (!transfer->setUp(request, refusal)) return nullptr;
  return transfer;
}

bool CurlTransfer::setUp(const HttpRequest& request, HttpError& refusal) {
  easy_ = handles_.take();
  if (!easy_) {
    refusal = {FailureKind::other, "the HTTP client could not start a transfer"};
    return false;
  }
  if (breaksLine(request.method())) {
    refusal = {FailureKind::other, "the request method holds a line break"};
    return false;
  }
  const std::string& method = request.method();
  const bool sendsBody = method != "GET" && method != "HEAD";
  const bool multipart = sendsBody && isMultipart(request.form());
  for (const auto& [name, value] : request.headers()) {
    if (breaksLine(name) || breaksLine(value)) {
      refusal = {FailureKind::other, "a request header holds a line break"};
      return false;
    }
    // A multipart body goes out under the client's own type, which names
    // the boundary between its parts.
    if (multipart && strcasecmp(name.c_str(), "Content-Type") == 0) continue;
    // "Name;" is libcurl's way to send a header with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    headerList_ = curl_slist_append(headerList_, line.c_str());
  }
  std::uint64_t bodyBytes = 0;
  if (multipart) {
    if (!setUpMultipart(request, refusal, bodyBytes)) return false;
  } else if (sendsBody) {
    setUpUrlEncoded(request);
  }
  // Only an upload has body bytes counted here.
  total_ = request.totalTimeout().count() > 0
               ? request.totalTimeout()
               : kTotalTimeouts * timeout_ + std::chrono::milliseconds(bodyBytes * 1000 / kUploadBytesPerSecond);
  if (method == "HEAD") {
    curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
  } else if (method != "GET" && method != "POST") {
    curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  // libcurl sends a request again, unasked, when a connection it reused is
  // cut before any answer byte; the portal may have taken a post by then,
  // and a comment or a tip would be there twice. A request that changes
  // something goes out on a connection of its own, which is never retried.
  if (method != "GET" && method != "HEAD") curl_easy_setopt(easy_, CURLOPT_FRESH_CONNECT, 1L);
  // A request body must not wait a second for a "100 Continue".
  headerList_ = curl_slist_append(headerList_, "Expect:");

  curl_easy_setopt(easy_, CURLOPT_URL, request.url().c_str());
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
  // The system's certificates are read from its one bundle, which libcurl
  // reads once and keeps for its connections; with the folder of them
  // that Debian's libcurl also names by default it keeps none, and read
  // the whole bundle again for every https connection, some 60 ms of CPU
  // (a list's avatars, asked again at each reload, kept a core busy).
  curl_easy_setopt(easy_, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
  curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
  curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
  return true;
}

void CurlTransfer::setUpUrlEncoded(const HttpRequest& request) {
  postBody_ = urlEncodedForm(request.form());
  curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_.size()));
  curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, postBody_.c_str());
}

bool CurlTransfer::setUpMultipart(const HttpRequest& request, HttpError& refusal, std::uint64_t& bodyBytes) {
  mime_ = curl_mime_init(easy_);
  for (const FormPart& part : request.form()) {
    if (part.kind == FormPart::Kind::file && !isReadableFile(part.value)) {
      refusal = {FailureKind::other, "a file part cannot be read: " + part.value};
      return false;
    }
    std::error_code ec;
    const std::uint64_t size = part.kind == FormPart::Kind::file   ? std::filesystem::file_size(part.value, ec)
                               : part.kind == FormPart::Kind::data ? part.data.size()
                                                                   : part.value.size();
    if (!ec) bodyBytes += size;
    curl_mimepart* piece = curl_mime_addpart(mime_);
    curl_mime_name(piece, part.name.c_str());
    switch (part.kind) {
      case FormPart::Kind::field:
        curl_mime_data(piece, part.value.data(), part.value.size());
        break;
      case FormPart::Kind::file:
        curl_mime_filedata(piece, part.value.c_str());
        curl_mime_filename(piece, lastPathComponent(part.value).c_str());
        curl_mime_type(piece, contentTypeForPath(part.value).c_str());
        break;
      case FormPart::Kind::data:
        curl_mime_data(piece, reinterpret_cast<const char*>(part.data.data()), part.data.size());
        curl_mime_filename(piece, part.fileName.c_str());
        curl_mime_type(piece, part.contentType.c_str());
        break;
    }
  }
  curl_easy_setopt(easy_, CURLOPT_MIMEPOST, mime_);
  return true;
}

CurlTransfer::Clock::time_point CurlTransfer::deadline() const {
  return std::min(lastActivity_ + timeout_, started_ + total_);
}

void CurlTransfer::begin() { started_ = lastActivity_ = Clock::now(); }

std::size_t CurlTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  if (transfer->body_.capacity() == 0) transfer->reserveForLength();
  const std::size_t room = kMaxAnswerBytes + 1 - transfer->body_.size();
  const std::size_t taken = std::min(size * count, room);
  transfer->body_.insert(transfer->body_.end(), data, data + taken);
  transfer->lastActivity_ = Clock::now();
  if (transfer->body_.size() > kMaxAnswerBytes) {
    transfer->cut_ = true;
    Bytes().swap(transfer->body_);
    return CURL_WRITEFUNC_ERROR;
  }
  return size * count;
}

void CurlTransfer::reserveForLength() {
  curl_off_t length = -1;
  if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) return;
  // A length over the cap fails the answer anyway; it is not made room for.
  if (length > 0 && static_cast<std::uint64_t>(length) <= kMaxAnswerBytes) body_.reserve(static_cast<std::size_t>(length));
}

std::size_t CurlTransfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  transfer->lastActivity_ = Clock::now();
  readHeaderLine(std::string_view(data, size * count), transfer->headers_);
  return size * count;
}

int CurlTransfer::onProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t,
                             curl_off_t uploaded) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  if (downloaded != transfer->downloaded_ || uploaded != transfer->uploaded_) {
    transfer->downloaded_ = downloaded;
    transfer->uploaded_ = uploaded;
    transfer->lastActivity_ = Clock::now();
  }
  return 0;
}

HttpRequest::Outcome CurlTransfer::outcome(CURLcode result) {
  if (cut_) return collect({FailureKind::tooLarge, "the answer was larger than " + std::to_string(kMaxAnswerBytes >> 20) + " MB"});
  if (result == CURLE_OK) return collect({});
  if (result == CURLE_OPERATION_TIMEDOUT) return timedOut();
  std::string message = errorText_[0] ? errorText_ : curl_easy_strerror(result);
  return collect({FailureKind::other, std::move(message)});
}

HttpRequest::Outcome CurlTransfer::timedOut() {
  return collect({FailureKind::timedOut, "the request timed out"});
}

HttpRequest::Outcome CurlTransfer::collect(HttpError error) {
  HttpRequest::Outcome outcome;
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  outcome.status = static_cast<int>(status);
  if (makesText_) {
    std::string contentType;
    for (const auto& [name, value] : headers_) {
      if (strcasecmp(name.c_str(), "Content-Type") == 0) contentType = value;
    }
    outcome.text = decodeAnswerText(body_, contentType, fallbackCharset_);
  }
  outcome.body = std::move(body_);
  outcome.headers = std::move(headers_);
  outcome.error = std::move(error);
  return outcome;
}

}  // namespace net
