/*
 * Builds a conservative index of the elements that may become measured, floating or table-part
 * boxes. The default constructor copies a static instance built once from the master sheet.
 * addRule folds in each page rule whose declarations made() classifies as making such boxes, and
 * every selector adds one part of its last compound to the matching Selected sets. mayBe unions
 * what the element's own style makes with what each set says of it.
 */
#include "platform/html/MeasuredBoxes.h"

#include "platform/html/CssText.h"
#include "platform/html/MasterStyleSheet.h"

namespace web {

MeasuredBoxes::MeasuredBoxes() {
  // Built on first use, then copied, so the master sheet is parsed once per process.
  // Initialization of a function-local static is thread-safe.
  static const MeasuredBoxes defaults(masterStyleSheet());
  *this = defaults;
}

MeasuredBoxes::MeasuredBoxes(std::string_view defaults) {
  for (const css::Rule& rule : css::readSheet(defaults)) addRule(rule);
}

unsigned MeasuredBoxes::made(const std::vector<css::Declaration>& declarations) {
  unsigned kind = none;
  for (const css::Declaration& declaration : declarations) {
    const std::string value = css::lowered(declaration.value);
    // This test comes before the broader "table" prefix, so "table-cell" counts only as a table
    // part, while "table" and "inline-table" count as measured.
    if (declaration.name == "display" && value.starts_with("table-")) {
      kind |= tablePart;
    } else if (declaration.name == "display" && (value.starts_with("table") || value.starts_with("inline-table") ||
                                                 value.starts_with("inline-block") || value == "inherit")) {
      kind |= measured;
    }
    // Every float value other than none, even one that is not known, sets both bits.
    if (declaration.name == "float" && value != "none") kind |= measured | floating;
  }
  return kind;
}

void MeasuredBoxes::addRule(const css::Rule& rule) {
  const unsigned kind = made(rule.declarations);
  if (kind == none) return;
  for (const css::Selector& selector : rule.selectors) {
    const css::Compound& last = selector.compounds.back();
    // A generated box holds only its own content, so it nests nothing.
    if (last.generated) continue;
    if (kind & measured) measured_.add(last);
    if (kind & floating) floating_.add(last);
    if (kind & tablePart) tableParts_.add(last);
  }
}

void MeasuredBoxes::Selected::add(const css::Compound& compound) {
  if (!compound.ids.empty()) {
    // Only the first id, or else the first class, is kept. That part alone is enough to match any
    // element the compound could match.
    ids.insert(compound.ids.front());
  } else if (!compound.classes.empty()) {
    classes.insert(compound.classes.front());
  } else if (!compound.tag.empty()) {
    tags.insert(compound.tag);
  } else {
    anyElement = true;
  }
}

bool MeasuredBoxes::Selected::has(const Element& element) const {
  // An element with no id never matches through the id set.
  if (anyElement || tags.contains(element.tag) || (!element.id.empty() && ids.contains(element.id))) return true;
  for (const std::string& name : *element.classes)
    if (classes.contains(name)) return true;
  return false;
}

unsigned MeasuredBoxes::mayBe(const Element& element) const {
  unsigned kind = made(*element.style);
  if (measured_.has(element)) kind |= measured;
  if (floating_.has(element)) kind |= floating;
  if (tableParts_.has(element)) kind |= tablePart;
  // A table part outside its table is counted as measured, since a table is made around it.
  if ((kind & tablePart) && !element.inItsTable) kind |= measured;
  // tablePart is cleared, so callers see only the measured and floating bits.
  return kind & ~tablePart;
}

}  // namespace web
