#include "portal-sim/Envelopes.h"

namespace portalsim {

std::string fillBase(const std::string& text, const std::string& base) {
  static const std::string placeholder = "{base}";
  // Built in one pass: a page of 20,000 addresses replaced in place moved
  // the rest of its megabyte for each.
  std::string filled;
  filled.reserve(text.size());
  std::size_t from = 0;
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, from)) {
    filled.append(text, from, at - from).append(base);
    from = at + placeholder.size();
  }
  return filled.append(text, from);
}

Answer jsonAnswer(const Json& body, const std::string& base, int status) {
  // Text a client sent that is not UTF-8 is echoed with replacement marks.
  return {status, fillBase(body.dump(-1, ' ', false, Json::error_handler_t::replace), base)};
}

Answer sysParam(const Json& data, const std::string& base) {
  return jsonAnswer({{"sys_param", {{"ret_code", 0}}}, {"data", data}}, base);
}

Answer sysParamFailure(int code, const std::string& message) {
  return jsonAnswer({{"sys_param", {{"ret_code", code}, {"err_msg", message}}}, {"data", nullptr}}, "");
}

Answer errCode(const Json& data, const std::string& base) {
  return jsonAnswer({{"errCode", 0}, {"errorMsg", ""}, {"data", data}}, base);
}

Answer errCodeFailure(int code, const std::string& message) {
  return jsonAnswer({{"errCode", code}, {"errorMsg", message}}, "");
}

Answer stateAnswer(int state, const std::string& message) {
  return jsonAnswer({{"state", state}, {"mess", message}}, "");
}

Answer htmlAnswer(const std::string& html, const std::string& base) {
  return {200, fillBase(html, base), "text/html; charset=utf-8"};
}

Answer notFound() { return {404, R"({"error":"not found"})"}; }

}  // namespace portalsim
