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

// One cell spanning 99,999,999 columns and rows, five tables of a cell
// spanning a million columns, and a table of 3,000 one-cell rows and one
// row of 3,000 cells: a grid of nine million cells as the engine keeps it.
std::string tableHtml() {
  constexpr int kTableRows = 3000;
  std::string html = "<table><tr><td colspan=\"99999999\" rowspan=\"99999999\">一格</td></tr></table>";
  for (int i = 0; i < 5; ++i) html += "<table><tr><td colspan=\"1000000\">宽格</td></tr></table>";
  html += "<table>";
  for (int i = 0; i < kTableRows; ++i) html += "<tr><td>行</td></tr>";
  html += "<tr>";
  for (int i = 0; i < kTableRows; ++i) html += "<td>格</td>";
  return html + "</tr></table><p>表格之后</p>";
}

// 20,000 pictures, each at an address of its own (some 900 KB).
std::string floodHtml() {
  constexpr int kFlood = 20000;
  std::string html;
  for (int i = 0; i < kFlood; ++i) html += "<img src=\"{base}media/list_1.jpg?flood=" + std::to_string(i) + "\">";
  return html + "<p>图片之后</p>";
}

// A picture in a style under math, which a writer that takes the style
// for raw text and a reader that takes it for math's disagree on: read
// again, it is a picture of an address outside the page's own.
std::string mathHtml() {
  return "<math><mtext><table><mglyph><style><img src=\"{base}outside/mark.png\"></style></mglyph></table></mtext>"
         "</math><p>数学之后<img src=\"{base}media/banner.png?math\"></p>";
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

// The outermost lists only: lists inside their entries stay as they are,
// or an answer of sections of articles would hold a hundred million.
void growLists(Json& value) {
  if (value.is_array() && !value.empty() && value.front().is_object()) {
    const std::size_t given = value.size();
    for (std::size_t i = given; i < kLongList; ++i) value.push_back(value[i % given]);
    return;
  }
  if (!value.is_structured()) return;
  for (auto& member : value) {
    if (member.is_structured()) growLists(member);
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
  if (kind == "tablehtml") return withHtml(tableHtml());
  if (kind == "floodhtml") return withHtml(floodHtml());
  if (kind == "mathhtml") return withHtml(mathHtml());
  if (kind == "longlist") return bent([](Answer& answer) { changeJson(answer, growLists); });
  return std::nullopt;
}

}  // namespace portalsim
