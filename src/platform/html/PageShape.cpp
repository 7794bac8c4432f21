/*
 * Keeps the open path as a stack of Open records with the root's at the bottom, fed by open, text
 * and close in the page's order. Each distinct key gets an index into reaches_ and onPath_ from
 * idOf. When an element is settled, its children's keys are counted per key. finish settles the
 * rest, the root included, so nothing may be opened or written after it.
 */
#include "platform/html/PageShape.h"

#include <algorithm>

namespace web {

namespace {

const PageShape::Reach kNone{};

void raise(double& to, double value) { to = std::max(to, value); }

}  // namespace

int PageShape::idOf(const std::string& key) {
  // A new key takes the next index, and both vectors grow with it so one id indexes each.
  const auto [found, added] = ids_.try_emplace(key, static_cast<int>(reaches_.size()));
  if (added) {
    reaches_.emplace_back();
    onPath_.push_back(0);
  }
  return found->second;
}

const PageShape::Reach& PageShape::of(const std::string& key) const {
  const auto found = ids_.find(key);
  return found == ids_.end() ? kNone : reaches_[found->second];
}

void PageShape::open(const std::vector<std::string>& keys) {
  // The root's record is at the bottom, so a top-level element has depth 1.
  const double depth = static_cast<double>(open_.size());
  all_.count += 1;
  raise(all_.depth, depth);
  raise(all_.nesting, depth);
  Open& parent = open_.back();
  parent.nodes += 1;
  parent.elements += 1;
  Open element;
  double classes = 0;
  for (const std::string& key : keys) {
    if (key.starts_with('.')) {
      classes += 1;
      raise(longestClass_, static_cast<double>(key.size() - 1));
    }
    const int id = idOf(key);
    // A key repeated on one element counts once, though the class count above already took it.
    if (std::find(element.keys.begin(), element.keys.end(), id) != element.keys.end()) continue;
    element.keys.push_back(id);
    Reach& reach = reaches_[id];
    reach.count += 1;
    // The count of this key's elements on the open path, this one included.
    raise(reach.nesting, ++onPath_[id]);
    raise(reach.depth, depth);
  }
  raise(mostClasses_, classes);
  parent.childKeys.insert(parent.childKeys.end(), element.keys.begin(), element.keys.end());
  open_.push_back(std::move(element));
}

void PageShape::close() {
  // The root is never popped here, so an end tag with nothing open is ignored.
  if (open_.size() < 2) return;
  settle(open_.back());
  open_.pop_back();
}

void PageShape::finish() {
  while (!open_.empty()) {
    settle(open_.back());
    open_.pop_back();
  }
}

void PageShape::settle(Open& element) {
  raise(all_.parentNodes, element.nodes);
  raise(all_.siblings, element.elements);
  // Sorting groups equal ids: children keyed [3, 5, 3] become [3, 3, 5], giving key 3 two siblings
  // and key 5 one.
  std::sort(element.childKeys.begin(), element.childKeys.end());
  for (std::size_t i = 0; i < element.childKeys.size();) {
    std::size_t j = i;
    while (j < element.childKeys.size() && element.childKeys[j] == element.childKeys[i]) ++j;
    Reach& reach = reaches_[element.childKeys[i]];
    raise(reach.siblings, static_cast<double>(j - i));
    raise(reach.parentNodes, element.nodes);
    i = j;
  }
  for (const int id : element.keys) --onPath_[id];
}

void PageShape::text(std::string_view text) {
  double nodes = 0;
  // Counts code points by skipping UTF-8 continuation bytes, so "né" is three bytes and two nodes.
  // Every word, space and ideograph holds at least one code point, so this is never fewer than
  // they are.
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) nodes += 1;
  open_.back().nodes += nodes;
}

}  // namespace web
