/*
 * Reads each style sheet once and passes every declaration through the page's rules. Rules left
 * with no declaration are dropped before the boxes reckon them. Sheets are held by key until they
 * are written within the budget.
 */
#include "platform/html/PageStyles.h"

namespace web {

std::vector<css::Declaration> PageStyles::kept(std::vector<css::Declaration> declarations) const {
  std::vector<css::Declaration> out;
  for (css::Declaration& declaration : declarations)
    if (auto kept = rules_.declaration(std::move(declaration))) out.push_back(std::move(*kept));
  return out;
}

void PageStyles::addSheet(const void* key, std::string_view text) {
  std::vector<css::Rule>& sheet = sheets_[key];
  for (css::Rule& rule : css::readSheet(text)) {
    rule.declarations = kept(std::move(rule.declarations));
    // Dropped here, so neither the boxes nor the written sheet see it.
    if (rule.declarations.empty()) continue;
    boxes_.addRule(rule);
    sheet.push_back(std::move(rule));
  }
}

std::vector<css::Declaration> PageStyles::declarations(std::string_view styleAttribute) const {
  return kept(css::readDeclarations(styleAttribute));
}

std::string PageStyles::written(const void* key, SelectorBudget& budget) const {
  const auto sheet = sheets_.find(key);
  if (sheet == sheets_.end()) return {};
  std::string out;
  for (const css::Rule& rule : sheet->second) {
    std::vector<const css::Selector*> selectors;
    for (const css::Selector& selector : rule.selectors)
      if (budget.take(selector, rule.declarations.size())) selectors.push_back(&selector);
    out += css::written(selectors, rule.declarations);
  }
  return out;
}

}  // namespace web
