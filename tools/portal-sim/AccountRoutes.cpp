#include <string>
#include <utility>
#include <vector>

#include "portal-sim/Envelopes.h"
#include "portal-sim/FieldCipher.h"
#include "portal-sim/Routes.h"

namespace portalsim::routes {

namespace {

// "kvrl" + the account number, enciphered; the number may be empty.
std::optional<std::string> accountOfVexoField(const std::string& value) {
  const auto plain = decipherFormValue(value);
  if (!plain || plain->rfind("kvrl", 0) != 0) return std::nullopt;
  return plain->substr(4);
}

bool hasField(const ReceivedRequest& request, const char* name) {
  for (const auto& field : request.formFields) {
    if (field.first == name) return true;
  }
  return false;
}

bool isPhoneNumber(const std::string& text) {
  return text.size() == 11 && text[0] == '1' && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

Answer profileRead(PortalStore& store, const Call& call) {
  const std::string account = call.query("uin");
  Json body;
  if (account.empty()) {
    body = {{"error", "缺少账号"}};
  } else {
    const Json profile = store.profiles.value(account, Json::object());
    body = {{"userinfo",
             {{"name", profile.value("name", "")}, {"phone", profile.value("phone", "")},
              {"address", profile.value("address", "")}}}};
  }
  // The whole body is the enciphered JSON text, not JSON itself.
  return {200, encipherField(body.dump()), "text/plain; charset=utf-8"};
}

Answer profileWrite(PortalStore& store, const Call& call) {
  const auto account = accountOfVexoField(call.field("iosvexo"));
  if (!account || accountOfUin(*account).empty()) return stateAnswer(0, "账号信息有误，请重新登录");
  // A field the post leaves out keeps what is stored; one that does not
  // decipher refuses the whole post.
  std::vector<std::pair<const char*, std::string>> changes;
  for (const char* key : {"name", "phone", "address"}) {
    if (!hasField(call.request, key)) continue;
    const auto value = decipherFormValue(call.field(key));
    if (!value) return stateAnswer(0, "提交的信息有误");
    if (std::string(key) == "phone" && !value->empty() && !isPhoneNumber(*value)) {
      return stateAnswer(0, "请输入正确的手机号码");
    }
    changes.emplace_back(key, *value);
  }
  Json& profile = store.profiles[*account];
  if (!profile.is_object()) profile = Json::object();
  for (const auto& [key, value] : changes) profile[key] = value;
  return stateAnswer(1, "修改成功");
}

Answer feedback(PortalStore&, const Call& call) {
  // Feedback needs no login: the account text may be "kvrl" alone.
  const auto account = accountOfVexoField(call.field("iosvexo"));
  const auto content = decipherFormValue(call.field("content"));
  if (!account || !content) return stateAnswer(0, "提交的信息有误");
  if (content->empty()) return stateAnswer(0, "反馈内容不能为空");
  return stateAnswer(1, "提交成功，感谢您的反馈");
}

}  // namespace portalsim::routes
