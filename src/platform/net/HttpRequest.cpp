/*
 * Holds one request's set-up and its outcome, and routes every ending through state_. start hands
 * the request to the shared client, which calls markStarted and later deliver; cancel and
 * failCancelled end it early. deliver stores the outcome, then tells the delegate, runs the
 * completion, and finally tells the end observer. Once the request is ended, deliver, cancel and
 * failCancelled do nothing.
 */
#include "platform/net/HttpRequest.h"

#include <strings.h>

#include "platform/net/HttpClient.h"

namespace net {

HttpRequest::HttpRequest(std::string url) : url_(std::move(url)) {}

std::shared_ptr<HttpRequest> HttpRequest::make(std::string url) {
  return std::make_shared<HttpRequest>(std::move(url));
}

void HttpRequest::setMethod(std::string method) {
  method_ = std::move(method);
  // Remembered so that a form part added later keeps the chosen method: setMethod("PUT") followed
  // by addField still sends a PUT.
  methodSet_ = true;
}

void HttpRequest::addHeader(std::string name, std::string value) {
  headers_.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::addField(std::string name, std::string value) {
  FormPart part;
  part.name = std::move(name);
  part.value = std::move(value);
  addPart(std::move(part));
}

void HttpRequest::addFile(std::string name, std::string path) {
  FormPart part;
  part.kind = FormPart::Kind::file;
  part.name = std::move(name);
  part.value = std::move(path);
  addPart(std::move(part));
}

void HttpRequest::addData(std::string name, Bytes data, std::string fileName,
                          std::string contentType) {
  FormPart part;
  part.kind = FormPart::Kind::data;
  part.name = std::move(name);
  part.data = std::move(data);
  part.fileName = std::move(fileName);
  part.contentType = std::move(contentType);
  addPart(std::move(part));
}

void HttpRequest::addPart(FormPart part) {
  form_.push_back(std::move(part));
  if (!methodSet_) method_ = "POST";
}

std::string HttpRequest::responseHeader(const std::string& name) const {
  for (const auto& [key, value] : responseHeaders_) {
    // A linear, case-insensitive scan. When a name is repeated the first value wins, and an absent
    // header gives an empty string, just as one sent empty does.
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  }
  return {};
}

void HttpRequest::start() { HttpClient::shared().start(shared_from_this()); }

void HttpRequest::cancel() {
  if (state_ == State::ended) return;
  // Only a started request has a transfer. The client's cancel also erases it from the in-flight
  // map, so an outcome already posted to the main loop finds nothing to deliver.
  if (state_ == State::started) HttpClient::shared().cancel(transfer_);
  state_ = State::ended;
  notifyEnd(Ending::dropped);
}

void HttpRequest::markStarted(std::uint64_t transfer) {
  state_ = State::started;
  transfer_ = transfer;
}

void HttpRequest::failCancelled() {
  if (state_ == State::ended) return;
  if (state_ == State::started) HttpClient::shared().cancel(transfer_);
  Outcome outcome;
  outcome.error = {FailureKind::cancelled, "the request was cancelled"};
  deliver(std::move(outcome));
}

void HttpRequest::deliver(Outcome outcome) {
  if (state_ == State::ended) return;
  state_ = State::ended;
  status_ = outcome.status;
  responseHeaders_ = std::move(outcome.headers);
  responseData_ = std::move(outcome.body);
  responseString_ = std::move(outcome.text);
  error_ = std::move(outcome.error);
  const bool failure = failed();
  // Held locally so that the request outlives its callbacks, even if one of them lets go of the
  // last outside reference.
  auto self = shared_from_this();
  if (auto delegate = delegate_.lock()) {
    if (failure) {
      delegate->requestFailed(self);
    } else {
      delegate->requestFinished(self);
    }
  }
  // One-shot: whatever the completion holds is let go once it has run.
  if (Completion completion = std::exchange(completion_, nullptr)) completion(self);
  notifyEnd(failure ? Ending::failed : Ending::finished);
}

void HttpRequest::notifyEnd(Ending ending) {
  if (!endObserver_) return;
  // This fails when no shared_ptr owns the request, and in that case the observer is skipped.
  auto self = weak_from_this().lock();
  if (!self) return;
  // Copied before the call, so the observer may replace or clear endObserver_ while it runs.
  EndObserver observer = endObserver_;
  observer(self, ending);
}

}  // namespace net
