#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace web {

// Outside HTML read once with bounds and written out again well-formed,
// so whatever reads it next (the page engine's own parser, its layout)
// meets no parse errors to pile up and no nesting deeper than kMaxDepth.
// Elements past the depth or the element count are flattened: their text
// stays in their parent's text, their tags go; so are table rows and cells
// past the page's table budget (TableGrids). A table, float or
// inline-block nested in kMaxMeasuredDepth others (MeasuredBoxes) goes
// flat with all it holds: its text and pictures stay. Every colspan and
// rowspan is
// written as the number HTML reads, within HTML's caps. Input past
// kMaxInputBytes is not read, and markup that makes the parser build more
// than kMaxParseBytes gives nothing. No step recurses over the tree, so no
// nesting overflows the stack, and gumbo's error records are off: with
// them, each error copies the stack of open elements.
struct HtmlBounds {
  static constexpr std::size_t kMaxInputBytes = 1 << 20;
  static constexpr std::size_t kMaxParseBytes = 64 << 20;
  static constexpr int kMaxDepth = 256;
  static constexpr std::size_t kMaxElements = 20000;
  // Each such box lays out what it holds two to three times over: a page
  // of 32 KB, the most laid out on the main loop, takes three times as
  // long inside one table, five to six inside two and eleven inside
  // three. An ordinary article holds a table, at times one in another.
  static constexpr int kMaxMeasuredDepth = 2;
};

// What the writer keeps. Tag names come lower-case; an element the rules
// drop goes with all it holds.
struct HtmlRules {
  // Only the body's children, for a piece that stands inside a page.
  bool fragment = false;
  std::function<bool(std::string_view tag)> drops = [](std::string_view) { return false; };
  // An attribute's value as written, or nothing to leave the attribute out.
  std::function<std::optional<std::string>(std::string_view name, std::string_view value)> attribute =
      [](std::string_view, std::string_view value) { return std::string(value); };
  // The text of an HTML style element, as written.
  std::function<std::string(std::string_view css)> styleSheet = [](std::string_view css) {
    return std::string(css);
  };
};

std::string boundedHtml(std::string_view html, const HtmlRules& rules = {});

}  // namespace web
