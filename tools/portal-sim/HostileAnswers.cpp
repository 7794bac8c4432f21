#include "portal-sim/HostileAnswers.h"

#include <functional>

#include "portal-sim/PortalStore.h"

namespace portalsim {

namespace {

constexpr int kDeepLevels = 90000;
constexpr int kUnclosed = 20000;
constexpr std::size_t kLongList = 10000;
constexpr int kPictures = 50;
constexpr int kWordsAPicture = 398;

std::string deepHtml() {
  std::string html;
  for (int i = 0; i < kDeepLevels; ++i) html += "<div>";
  html += "深处的字";
  for (int i = 0; i < kDeepLevels; ++i) html += "</div>";
  return html + "<p><a href=\"after.html\">深处之后</a></p>";
}

std::string errorHtml() {
  std::string html;
  for (int i = 0; i < kUnclosed; ++i) html += "<b>";
  return html + "未闭合之后";
}

// Each picture a paragraph of its own, with its words.
std::string picturesHtml() {
  std::string html;
  for (int i = 0; i < kPictures; ++i) {
    html += "<p><img src=\"{base}media/focus_1.jpg?n=" + std::to_string(i) + "\">";
    for (int w = 0; w < kWordsAPicture; ++w) html += "<span>岚汐的字 </span>";
    html += "</p>";
  }
  return html;
}

bool isHtml(const Answer& answer) { return answer.contentType.rfind("text/html", 0) == 0; }

// Every text of a JSON value that holds markup, or stands under a key that
// the portal fills with HTML.
void replaceHtmlTexts(Json& value, const std::string& html) {
  for (auto& [key, member] : value.items()) {
    if (member.is_string()) {
      const auto& text = member.get_ref<const std::string&>();
      if (key == "content" || key == "html" || text.find('<') != std::string::npos) member = html;
    } else if (member.is_structured()) {
      replaceHtmlTexts(member, html);
    }
  }
}

// The outermost lists of entries only: lists inside their entries stay as
// they are, or an answer of sections of articles would hold a hundred
// million when they grow.
void eachOutermostList(Json& value, const std::function<void(Json&)>& change) {
  if (value.is_array() && !value.empty() && value.front().is_object()) {
    change(value);
    return;
  }
  if (!value.is_structured()) return;
  for (auto& member : value) {
    if (member.is_structured()) eachOutermostList(member, change);
  }
}

void growList(Json& list) {
  const std::size_t given = list.size();
  for (std::size_t i = given; i < kLongList; ++i) list.push_back(list[i % given]);
}

// Each member of each entry as a kind the portal never sends there.
void mistypeEntries(Json& list) {
  for (auto& entry : list) {
    if (!entry.is_object()) continue;
    for (auto& [key, member] : entry.items()) {
      if (member.is_string() || member.is_number()) {
        member = Json{{"value", member}};
      } else if (member.is_structured()) {
        member = 7;
      } else {
        member = Json::array({member});
      }
    }
  }
}

// Every "id", at any depth, in turn null, an object holding it, and as it
// was.
void breakIds(Json& value, int& turn) {
  for (auto& [key, member] : value.items()) {
    if (key == "id") {
      if (turn == 0) member = nullptr;
      if (turn == 1) member = Json{{"id", member}};
      turn = (turn + 1) % 3;
    } else if (member.is_structured()) {
      breakIds(member, turn);
    }
  }
}

// The own answer with its JSON changed; an answer that is no JSON stays.
void changeJson(Answer& answer, const std::function<void(Json&)>& change) {
  Json body = Json::parse(answer.body, nullptr, false);
  if (body.is_discarded() || !body.is_structured()) return;
  change(body);
  answer.body = body.dump();
}

ScriptedAnswer bent(std::function<void(Answer&)> reshape) {
  ScriptedAnswer answer;
  answer.ownAnswer = true;
  answer.reshape = std::move(reshape);
  return answer;
}

ScriptedAnswer withHtml(std::string html) {
  return bent([html = std::move(html)](Answer& answer) {
    if (isHtml(answer)) {
      answer.body = "<!DOCTYPE html><html><head><title>页面</title></head><body>" + html + "</body></html>";
    } else {
      changeJson(answer, [&](Json& body) { replaceHtmlTexts(body, html); });
    }
  });
}

}  // namespace

std::optional<ScriptedAnswer> hostileAnswer(const std::string& kind) {
  if (kind == "deephtml") return withHtml(deepHtml());
  if (kind == "errorhtml") return withHtml(errorHtml());
  if (kind == "pictureshtml") return withHtml(picturesHtml());
  if (kind == "longlist") {
    return bent([](Answer& answer) { changeJson(answer, [](Json& body) { eachOutermostList(body, growList); }); });
  }
  if (kind == "wrongtypes") {
    return bent([](Answer& answer) { changeJson(answer, [](Json& body) { eachOutermostList(body, mistypeEntries); }); });
  }
  if (kind == "badids") {
    return bent([](Answer& answer) {
      changeJson(answer, [](Json& body) {
        int turn = 0;
        breakIds(body, turn);
      });
    });
  }
  return std::nullopt;
}

}  // namespace portalsim
