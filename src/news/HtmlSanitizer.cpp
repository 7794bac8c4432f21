/*
 * Both entry points build their rule set once, on first call, and pass the portal's markup to the
 * bounded HTML writer. They differ only in whether the input is read as a fragment or as a whole
 * page.
 */
#include "news/HtmlSanitizer.h"

#include "news/SafeStyle.h"
#include "platform/html/BoundedHtml.h"

namespace {

bool dropped(std::string_view tag) {
  return tag == "script" || tag == "iframe" || tag == "frame" || tag == "object" || tag == "embed";
}

bool isEventAttribute(std::string_view name) {
  // Any name whose first two letters are "on", whatever their case, counts as an event attribute,
  // so "onclick", "ONLOAD" and "oNerror" are all refused. A one-letter name is kept.
  return name.size() >= 2 && (name[0] == 'o' || name[0] == 'O') && (name[1] == 'n' || name[1] == 'N');
}

std::optional<std::string> keptAttribute(std::string_view name, std::string_view value) {
  if (isEventAttribute(name)) return std::nullopt;
  return std::string(value);
}

web::HtmlRules portalRules(bool fragment) {
  return {.fragment = fragment, .drops = dropped, .attribute = keptAttribute, .declaration = safeDeclaration};
}

}  // namespace

std::string sanitizeHtmlFragment(const std::string& html) {
  static const web::HtmlRules rules = portalRules(true);
  return web::boundedHtml(html, rules);
}

std::string sanitizeHtmlPage(const std::string& html) {
  static const web::HtmlRules rules = portalRules(false);
  return web::boundedHtml(html, rules);
}
