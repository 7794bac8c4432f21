/*
 * Builds service URLs under KitConfig::servicesUrl, sends GET or POST requests, and turns each
 * result into a ServiceAnswer for done. A transport failure gives the empty answer with status 0.
 * Otherwise the status is kept, and the body's JSON is kept only when it is an object. Answers
 * that are not ok are logged with the path and status only.
 */
#include "platform/kits/ServiceCall.h"

#include "platform/foundation/Log.h"
#include "platform/kits/KitConfig.h"

namespace kits {

std::string ServiceAnswer::text(const char* name) const {
  return json ? foundation::textMember(*json, name) : std::string();
}

long long ServiceAnswer::number(const char* name) const {
  const foundation::Json* value = json ? foundation::member(*json, name) : nullptr;
  if (!value) return -1;
  // Integers are returned as they are. Text counts only as 1 to 18 plain digits, so stoll cannot
  // overflow: "123" gives 123, while "-5", "1e3" or a 19-digit string give -1.
  if (value->is_number_integer()) return value->get<long long>();
  if (value->is_string()) {
    const std::string digits = value->get<std::string>();
    if (!digits.empty() && digits.size() <= 18 && digits.find_first_not_of("0123456789") == std::string::npos) {
      return std::stoll(digits);
    }
  }
  return -1;
}

ServiceAnswer ServiceAnswer::of(int status, const std::string& text) {
  ServiceAnswer answer{status, std::nullopt};
  auto json = foundation::parseJson(text);
  if (json.is_object()) answer.json = std::move(json);
  return answer;
}

std::string ServiceCall::url(const std::string& path) {
  const std::string base = KitConfig::servicesUrl();
  return base + (path.rfind('/', 0) == 0 ? path.substr(1) : path);
}

void ServiceCall::post(const std::string& path, const UrlFields& fields, Done done,
                       std::vector<net::FormPart> dataParts) {
  auto request = net::HttpRequest::make(url(path));
  for (const auto& [name, value] : fields) request->addField(name, value);
  // Each part's data is moved into the request, which is why dataParts is taken by value.
  for (auto& part : dataParts) request->addData(part.name, std::move(part.data), part.fileName, part.contentType);
  request->setMethod("POST");
  send(request, path, std::move(done));
}

std::shared_ptr<net::HttpRequest> ServiceCall::get(const std::string& path, const UrlFields& query, Done done) {
  auto request = net::HttpRequest::make(KitUrl::make(url(path), query));
  send(request, path, std::move(done));
  return request;
}

void ServiceCall::send(const std::shared_ptr<net::HttpRequest>& request, const std::string& path, Done done) {
  // path and done are captured by value because the completion runs after post or get has
  // returned.
  request->setCompletion([path, done = std::move(done)](const std::shared_ptr<net::HttpRequest>& ended) {
    const ServiceAnswer answer =
        ended->failed() ? ServiceAnswer{} : ServiceAnswer::of(ended->status(), ended->responseString());
    if (!answer.ok()) foundation::log("service call " + path + " failed, status " + std::to_string(answer.status));
    done(answer);
  });
  request->start();
}

}  // namespace kits
