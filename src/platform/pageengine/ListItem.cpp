#include "platform/pageengine/ListItem.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "platform/html/HtmlScan.h"

namespace web {

ListItem::ListItem(const std::shared_ptr<litehtml::document>& doc) : litehtml::html_tag(doc) {}

// Numbered once, at its first layout with a numbered kind of marker.
int ListItem::render(int x, int y, int max_width, bool second_pass) {
  if (m_list_style_type >= litehtml::list_style_type_armenian && !number_) number();
  return html_tag::render(x, y, max_width, second_pass);
}

void ListItem::parse_styles(bool is_reparse) {
  html_tag::parse_styles(is_reparse);
  keepMarkerShort();
}

// The engine reads the list's start from whatever element holds the item,
// and the item's number from the attribute it is written in. The first
// item asked numbers its list's every item in one pass: each counting
// those before it would cost a list of thousands millions of steps.
void ListItem::number() {
  const litehtml::element::ptr list = parent();
  if (!list) return;
  const char* start = list->get_attr("start");
  long long number = start ? std::clamp<long long>(html::integer(start).value_or(1), INT_MIN, INT_MAX) : 1;
  for (int i = 0, n = static_cast<int>(list->get_children_count()); i < n; ++i) {
    const litehtml::element::ptr item = list->get_child(i);
    const char* tag = item->get_tagName();
    if (!tag || std::strcmp(tag, "li") != 0) continue;
    if (auto* numbered = dynamic_cast<ListItem*>(item.get())) numbered->numberAs(number);
    number = std::min<long long>(number + 1, INT_MAX);
  }
}

void ListItem::numberAs(long long number) {
  number_ = static_cast<int>(number);
  set_attr("list_index", std::to_string(*number_).c_str());
  keepMarkerShort();
}

void ListItem::keepMarkerShort() {
  const bool roman = m_list_style_type == litehtml::list_style_type_lower_roman ||
                     m_list_style_type == litehtml::list_style_type_upper_roman;
  if (roman && number_ && (*number_ < 1 || *number_ > kLastRoman)) {
    m_list_style_type = litehtml::list_style_type_decimal;
  }
}

}  // namespace web
