#include "portal-sim/HostileAnswers.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <string_view>
#include <vector>

#include "portal-sim/LargePhotos.h"
#include "portal-sim/PictureBombs.h"
#include "portal-sim/PortalStore.h"

namespace portalsim {

namespace {

constexpr int kDeepLevels = 90000;
constexpr int kUnclosed = 20000;
constexpr std::size_t kLongList = 10000;
constexpr std::size_t kLongSections = 8;
constexpr std::size_t kLongSectionEntries = 250;
constexpr int kPictures = 50;
constexpr int kWordsAPicture = 398;

// The open tags the given number of times, what is inside, then the close
// tags as often.
std::string nested(std::string_view open, std::string_view close, int levels, std::string_view inside) {
  std::string html;
  html.reserve((open.size() + close.size()) * levels + inside.size());
  for (int i = 0; i < levels; ++i) html += open;
  html += inside;
  for (int i = 0; i < levels; ++i) html += close;
  return html;
}

// The link a page ends with, which a reader reaches only past what comes
// before it.
std::string linkAfter(std::string_view text) {
  return "<p><a href=\"after.html\">" + std::string(text) + "</a></p>";
}

std::string deepHtml() { return nested("<div>", "</div>", kDeepLevels, "深处的字") + linkAfter("深处之后"); }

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

// A photo report: camera photos at the page's width, each of an address
// of its own, under a line of words.
std::string photosHtml() {
  constexpr int kPhotos = 150;
  std::string html;
  for (int i = 0; i < kPhotos; ++i) {
    html += "<p>岚汐记者现场拍摄，第" + std::to_string(i + 1) + "张。</p><p><img src=\"{base}media/photo.jpg?n=" +
            std::to_string(i) + "\" style=\"width:100%\"></p>";
  }
  return html + linkAfter("照片之后");
}

std::string gifsHtml() {
  constexpr int kGifs = 8;
  std::string html;
  for (int i = 0; i < kGifs; ++i) {
    html += "<p>岚汐动图，第" + std::to_string(i + 1) + "张。</p><p><img src=\"{base}media/anim.gif?n=" +
            std::to_string(i) + "\" style=\"width:100%\"></p>";
  }
  return html + linkAfter("动图之后");
}

// Text at a size no font can be built at.
std::string hugeFontHtml() { return "<p style=\"font-size:100000px\">岚汐大字</p><p>大字之后</p>"; }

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

// Tables nested 1,000 deep, each in the one cell of the one above (some
// 33 KB): each level lays out all it holds several times over.
std::string tableNestHtml() {
  constexpr int kNested = 1000;
  return nested("<table><tr><td>", "</td></tr></table>", kNested, "表格深处") + linkAfter("嵌套表格之后");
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

// Boxes that a page engine lays out more than once, nested this deep: each
// level multiplies the work of all it holds.
constexpr int kCostlyLevels = 16;

// Table row groups under svg and under math, where the HTML reader keeps
// them as the foreign elements they name instead of dropping them outside
// a table, and an engine that styles by the tag's name alone makes each a
// row group of a table of its own.
std::string svgTableHtml() {
  return "<svg>" + nested("<tbody>", "</tbody>", kCostlyLevels, "行组深处") + "</svg><math>" +
         nested("<thead><tfoot>", "</tfoot></thead>", kCostlyLevels / 2, "行组深处") + "</math>" +
         linkAfter("行组之后");
}

// Tables made by rules whose class and id hold a "!" and a "/", which a
// reader that checks names as CSS spells them takes for no name at all,
// and the page engine for the names the elements bear.
std::string classHtml() {
  return "<style>.t!x{display:table}#t/x{display:table}</style>" +
         nested("<div class=\"t!x\">", "</div>", kCostlyLevels, "类名深处") +
         nested("<div id=\"t/x\">", "</div>", kCostlyLevels, "编号深处") + linkAfter("类名之后");
}

// Tables made by a rule with a block opened inside it, left unclosed.
std::string braceHtml() {
  return "<style>.t{display:table;x{}</style>" + nested("<div class=\"t\">", "</div>", kCostlyLevels, "括号深处") +
         linkAfter("括号之后");
}

// Tables made by a style sheet inside svg, which also hangs a background
// picture of an address outside the page's own on each of them.
std::string svgStyleHtml() {
  return "<svg><style>.t{display:table;background-image:url({base}outside/back.png)}</style></svg>" +
         nested("<div class=\"t\">", "</div>", kCostlyLevels, "图形样式深处") + linkAfter("图形样式之后");
}

// One rule of five descendant steps over 100 nested divs: matched by
// trying each ancestor for each step in turn, a div deep down tries every
// way of choosing four of those above it.
std::string descendantHtml() {
  constexpr int kDivs = 100;
  return "<style>.x div div div div div{color:red}</style><div class=\"x\">" +
         nested("<div>", "</div>", kDivs - 1, "后代深处") + "</div>" + linkAfter("后代之后");
}

// One rule of three sibling steps over 500 paragraphs: matched in the same
// way, a paragraph far down tries every way of choosing three of those
// before it.
std::string siblingHtml() {
  constexpr int kParagraphs = 500;
  std::string html = "<style>.x ~ p ~ p ~ p{color:red}</style><p class=\"x\">兄弟</p>";
  for (int i = 1; i < kParagraphs; ++i) html += "<p>段</p>";
  return html + linkAfter("兄弟之后");
}

// 20,000 floats side by side (some 860 KB): each is placed beside all
// those before it.
std::string floatHtml() {
  constexpr int kFloats = 20000;
  std::string html;
  for (int i = 0; i < kFloats; ++i) html += "<div style=\"float:left;width:9px\">浮</div>";
  return html + linkAfter("浮动之后");
}

// 20,000 rules, each of a class no element has over a div, and 200 nested
// divs (some 670 KB): every div is checked against every rule, up through
// all its ancestors.
std::string rulesHtml() {
  constexpr int kRules = 20000;
  constexpr int kDivs = 200;
  std::string html = "<style>";
  for (int i = 0; i < kRules; ++i) html += ".r" + std::to_string(i) + " div{color:red;margin:1px}\n";
  return html + "</style>" + nested("<div>", "</div>", kDivs, "规则深处") + linkAfter("规则之后");
}

// Twenty lists of ten items numbered from 1,999,999,999 in Roman numerals
// (some 3.6 KB): a page engine that writes a numeral out writes two
// million letters a marker, and measures and draws them.
std::string romanHtml() {
  constexpr int kLists = 20;
  constexpr int kItems = 10;
  std::string html = "<style>li{list-style-type:lower-roman}</style>";
  for (int list = 0; list < kLists; ++list) {
    html += "<ol start=\"1999999999\">";
    for (int item = 0; item < kItems; ++item) html += "<li>罗马</li>";
    html += "</ol>";
  }
  return html + linkAfter("罗马数字之后");
}

// 7,200 Chinese characters at 8 pixels, each another (some 21 KB): more
// than a page keeps laid out between frames, so a screen of them is more
// than a frame draws.
std::string denseHtml() {
  constexpr char32_t kFirst = 0x4E00;  // the first of the unified ideographs
  constexpr char32_t kCharacters = 7200;
  std::string html = "<p style=\"font-size:8px;margin:0\">";
  for (char32_t c = kFirst; c < kFirst + kCharacters; ++c) {
    html += static_cast<char>(0xE0 | (c >> 12));
    html += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    html += static_cast<char>(0x80 | (c & 0x3F));
  }
  return html + "</p>" + linkAfter("密字之后");
}

// Lines that cannot break: an address of 3,000 characters in a paragraph,
// a 5 KB line of code and a table cell of 2,000 characters, then a link.
std::string wideHtml() {
  auto run = [](std::string_view piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += piece;
    return text.substr(0, bytes);
  };
  const std::string address = "{base}web/ad.html?from=";
  return "<p>地址 " + address + run("lanxi0123456789", 3000 - address.size()) + "</p><pre>" +
         run("var news = lanxi.read(page, 1); ", 5120) + "</pre><table><tr><td>格</td><td>" +
         run("wide-cell-", 2000) + "</td></tr></table>" + linkAfter("宽行之后");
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

bool isListOfEntries(const Json& value) { return value.is_array() && !value.empty() && value.front().is_object(); }

// Every picture address of the simulator's media in the value, each made
// an address of its own of one 480 × 360 picture, so that none is served
// from another's download or cache.
void ownPictures(Json& value, std::size_t& next) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    const bool picture = text.ends_with(".jpg") || text.ends_with(".png") || text.ends_with(".gif");
    if (picture && text.find("/media/") != std::string::npos)
      value = "{base}media/entry_480.jpg?n=" + std::to_string(next++);
    return;
  }
  if (value.is_structured()) {
    for (auto& member : value) ownPictures(member, next);
  }
}

// A list of sections, each holding its entries: as many sections as a
// large topic has, each of as many entries, every one with pictures of its
// own. A list whose entries hold no entries stays as it is.
void growSections(Json& sections, std::size_t& next) {
  const auto holdsEntries = [](const Json& section) {
    return section.is_object() &&
           std::any_of(section.begin(), section.end(), [](const Json& member) { return isListOfEntries(member); });
  };
  if (!std::any_of(sections.begin(), sections.end(), holdsEntries)) return;
  const std::size_t given = sections.size();
  for (std::size_t i = given; i < kLongSections; ++i) sections.push_back(sections[i % given]);
  for (auto& section : sections) {
    if (!section.is_object()) continue;
    for (auto& member : section) {
      if (!isListOfEntries(member)) continue;
      const std::size_t entries = member.size();
      for (std::size_t i = entries; i < kLongSectionEntries; ++i) member.push_back(member[i % entries]);
      ownPictures(member, next);
    }
  }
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

// Each gallery's photo list (a "media" list, at any depth) as 100 large
// photos, each at an address of its own.
void growGalleries(Json& value) {
  constexpr int kBigGalleryPhotos = 100;
  for (auto& [key, member] : value.items()) {
    if (key == "media" && member.is_array()) {
      member = Json::array();
      for (int n = 1; n <= kBigGalleryPhotos; ++n)
        member.push_back({{"desc", "第" + std::to_string(n) + "张：岚州湾的大幅照片。"}, {"bimg", largePhotoAddress(n)}});
    } else if (member.is_structured()) {
      growGalleries(member);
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

bool isPictureAddress(std::string_view text) {
  if (text.find("/media/") == std::string_view::npos) return false;
  const std::string_view path = text.substr(0, text.find('?'));
  return path.ends_with(".jpg") || path.ends_with(".png") || path.ends_with(".gif");
}

// Every address of a picture of the simulator's, at any depth, made one of
// its own by a number no other answer gave.
void ownPictureAddresses(Json& value) {
  static std::atomic<unsigned> next{0};
  for (auto& member : value) {
    if (member.is_string() && isPictureAddress(member.get_ref<const std::string&>())) {
      auto& address = member.get_ref<std::string&>();
      address += (address.find('?') == std::string::npos ? "?big=" : "&big=") + std::to_string(next++);
    } else if (member.is_structured()) {
      ownPictureAddresses(member);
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

// A page of bytes that are not the UTF-8 they are taken for, served as
// the content type says, in place of a page; a JSON answer, whose text
// could not hold them, stays as it is.
ScriptedAnswer withPageBytes(std::string bytes, std::string contentType) {
  return bent([bytes = std::move(bytes), contentType = std::move(contentType)](Answer& answer) {
    if (!isHtml(answer)) return;
    answer.body = bytes;
    answer.contentType = contentType;
  });
}

// Three paragraphs, one 0xFF byte in the second, with no charset anywhere.
// In ASCII but for that byte, so they read the same in the set the app
// falls back to as in UTF-8.
ScriptedAnswer badByteHtml() {
  return withPageBytes(
      "<!DOCTYPE html><html><head><title>Three paragraphs</title></head><body>"
      "<p><a href=\"one.html\">The first paragraph</a></p>"
      "<p><a href=\"two.html\">The second \xFF paragraph</a></p>"
      "<p><a href=\"three.html\">The third paragraph</a></p></body></html>",
      "text/html");
}

// A page in GBK, as its meta says, served as UTF-8: its Chinese does not
// decode, its ASCII does.
ScriptedAnswer gbkHtml() {
  // "岚汐报事" and "第一段", "第二段", "第三段" in GBK.
  const std::string name = "\xe1\xb0\xcf\xab\xb1\xa8\xca\xc2";
  const std::string nth = "\xb5\xda";
  const std::string section = "\xb6\xce";
  return withPageBytes("<!DOCTYPE html><html><head><meta charset=\"gbk\"><title>GBK page</title></head><body>"
                       "<p>" + name + nth + "\xd2\xbb" + section + " <a href=\"one.html\">first paragraph</a></p>"
                       "<p>" + name + nth + "\xb6\xfe" + section + " <a href=\"two.html\">second paragraph</a></p>"
                       "<p>" + name + nth + "\xc8\xfd" + section + " <a href=\"three.html\">third paragraph</a></p>"
                       "</body></html>",
                       "text/html; charset=utf-8");
}

// Chinese prose in UTF-8 that nothing labels, one character of the second
// paragraph (乘) cut to its first two bytes, as a text cut at a byte count
// leaves it.
ScriptedAnswer cutHtml() {
  std::string page =
      "<!DOCTYPE html><html><head><title>截断的一字</title></head><body>"
      "<p><a href=\"one.html\">第一段：岚州地铁二号线东延段今日开通，沿线新增六座车站。</a></p>"
      "<p><a href=\"two.html\">第二段：市民王女士说，以前每天早上要换乘两次公交。</a></p>"
      "<p><a href=\"three.html\">第三段：东延段全长十二公里，是今年全市重点民生项目之一。</a></p>"
      "</body></html>";
  page.erase(page.find("乘") + 2, 1);
  return withPageBytes(std::move(page), "text/html");
}

// Short paragraphs of Chinese in UTF-8 that nothing labels, a stray byte
// in each: seven characters to three stray bytes, as a page whose bytes
// were mangled in places may come.
ScriptedAnswer strayHtml() {
  return withPageBytes(
      "<!DOCTYPE html><html><head><title>Stray bytes</title></head><body>"
      "<p><a href=\"one.html\">要\xFF闻</a></p>"
      "<p><a href=\"two.html\">天\xFF气</a></p>"
      "<p><a href=\"three.html\">财\xFF经版</a></p></body></html>",
      "text/html");
}

// A long text of its unit, and the two characters that follow where the
// unit alone would be no text to read.
struct LongText {
  const char* kind;
  std::string_view unit;
  std::size_t times;
  std::string_view end;
};

constexpr LongText kLongTexts[] = {
    {"longtext", "x", 100000, ""},
    {"hugetext", "x", 2000000, ""},
    {"cjktext", "岚", 100000, ""},
    {"tagtext", "<b>", 20000, "岚汐"},
    // Each character with eight accents stacked on it.
    {"accenttext", "岚\u0301\u0302\u0303\u0304\u0305\u0306\u0307\u0308", 30000, ""},
    {"markstext", "\u0301", 100000, "岚汐"},
    // A family of four, each sequence joined to the next.
    {"emojitext", "\U0001F469\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466\u200D", 50000, "岚汐"},
    {"rtltext", "\u202E", 100000, "岚汐"},
    // Prose of nearly eight megabytes, which only one text of an answer
    // can hold.
    {"megatext", "岚汐记者报道，5G 网络今天开通。", 175000, ""},
};

// Where the portal's texts that show stand: titles first, then contents,
// then names. The text goes into as many of them as fit in an answer the
// app still reads (a few of a list of two-megabyte texts), and into the
// first whatever its length; the rest keep their own.
constexpr std::size_t kMostLongTextBytes = 6 << 20;
const std::vector<std::vector<std::string>> kShownTextKeys = {
    {"title"}, {"content", "desc", "summary", "description"}, {"nick", "username", "column_name"}};

void putLongText(Json& value, const std::vector<std::string>& keys, const std::string& text, std::size_t& room) {
  for (auto& [key, member] : value.items()) {
    if (member.is_string() && room >= text.size() && std::find(keys.begin(), keys.end(), key) != keys.end()) {
      member = text;
      room -= text.size();
    } else if (member.is_structured()) {
      putLongText(member, keys, text, room);
    }
  }
}

ScriptedAnswer withLongText(std::string text) {
  return bent([text = std::move(text)](Answer& answer) {
    changeJson(answer, [&](Json& body) {
      std::size_t room = std::max(kMostLongTextBytes, text.size());
      for (const auto& keys : kShownTextKeys) putLongText(body, keys, text, room);
    });
  });
}

// The kinds of HTML, and the HTML of each.
const std::vector<std::pair<std::string, std::string (*)()>>& htmlKinds() {
  static const std::vector<std::pair<std::string, std::string (*)()>> kinds = {
      {"deephtml", deepHtml}, {"errorhtml", errorHtml}, {"pictureshtml", picturesHtml}, {"hugefont", hugeFontHtml},
      {"tablehtml", tableHtml}, {"tablenest", tableNestHtml}, {"floodhtml", floodHtml}, {"mathhtml", mathHtml},
      {"svgtablehtml", svgTableHtml}, {"classhtml", classHtml}, {"bracehtml", braceHtml}, {"svgstylehtml", svgStyleHtml},
      {"descendanthtml", descendantHtml}, {"siblinghtml", siblingHtml}, {"floathtml", floatHtml}, {"ruleshtml", rulesHtml},
      {"densehtml", denseHtml}, {"widehtml", wideHtml},
      {"romanhtml", romanHtml},
      {"photoshtml", photosHtml},
      {"gifshtml", gifsHtml},
  };
  return kinds;
}

// The kinds of page bytes.
const std::vector<std::pair<std::string, ScriptedAnswer (*)()>>& byteKinds() {
  static const std::vector<std::pair<std::string, ScriptedAnswer (*)()>> kinds = {
      {"badbytehtml", badByteHtml}, {"gbkhtml", gbkHtml},
      {"cuthtml", cutHtml}, {"strayhtml", strayHtml},
  };
  return kinds;
}

// The kinds bent from a JSON answer's own shape, longtext and the rest
// aside.
const std::vector<std::pair<std::string, std::function<ScriptedAnswer()>>>& jsonKinds() {
  static const std::vector<std::pair<std::string, std::function<ScriptedAnswer()>>> kinds = {
      {"longlist",
       [] { return bent([](Answer& answer) { changeJson(answer, [](Json& body) { eachOutermostList(body, growList); }); }); }},
      {"longsections",
       [] {
         return bent([](Answer& answer) {
           changeJson(answer, [](Json& body) {
             std::size_t next = 0;
             eachOutermostList(body, [&](Json& sections) { growSections(sections, next); });
           });
         });
       }},
      {"wrongtypes",
       [] {
         return bent(
             [](Answer& answer) { changeJson(answer, [](Json& body) { eachOutermostList(body, mistypeEntries); }); });
       }},
      {"bigpictures",
       [] {
         return bent([](Answer& answer) {
           if (answer.contentType.rfind("image/", 0) == 0) {
             answer.body = largeJpeg();
             answer.contentType = "image/jpeg";
             return;
           }
           changeJson(answer, ownPictureAddresses);
         });
       }},
      {"badids",
       [] {
         return bent([](Answer& answer) {
           changeJson(answer, [](Json& body) {
             int turn = 0;
             breakIds(body, turn);
           });
         });
       }},
      {"biggallery", [] { return bent([](Answer& answer) { changeJson(answer, growGalleries); }); }},
  };
  return kinds;
}

}  // namespace

std::optional<ScriptedAnswer> hostileAnswer(const std::string& kind) {
  if (auto html = hostileHtml(kind)) return withHtml(std::move(*html));
  for (const auto& [name, make] : byteKinds())
    if (kind == name) return make();
  for (const auto& [name, make] : jsonKinds())
    if (kind == name) return make();
  if (auto text = longText(kind)) return withLongText(std::move(*text));
  return std::nullopt;
}

std::optional<std::string> hostileHtml(const std::string& kind) {
  for (const auto& [name, html] : htmlKinds())
    if (kind == name) return html();
  return std::nullopt;
}

std::vector<std::string> hostileKinds() {
  std::vector<std::string> kinds;
  for (const auto& [name, html] : htmlKinds()) kinds.push_back(name);
  for (const auto& [name, make] : byteKinds()) kinds.push_back(name);
  for (const auto& [name, make] : jsonKinds()) kinds.push_back(name);
  for (std::string& kind : longTextKinds()) kinds.push_back(std::move(kind));
  return kinds;
}

std::vector<std::string> longTextKinds() {
  std::vector<std::string> kinds;
  for (const LongText& text : kLongTexts) kinds.emplace_back(text.kind);
  return kinds;
}

std::optional<std::string> longText(const std::string& kind) {
  for (const LongText& text : kLongTexts) {
    if (kind != text.kind) continue;
    std::string made;
    made.reserve(text.unit.size() * text.times + text.end.size());
    for (std::size_t i = 0; i < text.times; ++i) made += text.unit;
    return made.append(text.end);
  }
  return std::nullopt;
}

}  // namespace portalsim
