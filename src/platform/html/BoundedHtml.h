#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/html/CssSheet.h"

namespace web {

// Outside HTML read once with bounds and written out again well-formed,
// so whatever reads it next (the page engine's own parser, its layout)
// meets no parse errors to pile up and no nesting deeper than kMaxDepth,
// and reads only what this reading read. Elements past the depth or the
// element count are flattened: their text stays in their parent's text,
// their tags go; so are table rows and cells past the page's table budget
// (TableGrids). A table, float or inline-block nested in kMaxMeasuredDepth
// others (MeasuredBoxes), and a float past the page's kMaxFloats, goes
// flat with all it holds: its text and pictures stay. Every colspan and
// rowspan is written as the number HTML reads, within HTML's caps; the
// number the engine gives a list item's marker is never the page's. A
// drawing (svg) goes with all it holds, a formula (math) keeps its words
// only. Class and id names are kept only where HTML, CSS and the engine
// read them alike (css::plainName). Style sheets and style attributes are
// read once (web::css) and written from that reading, the sheets' rules
// within the selector budget of the page as written (SelectorBudget).
// Input past kMaxInputBytes is not read, and markup that makes the
// parser build more than kMaxParseBytes gives nothing. No step recurses
// over the tree, so no nesting overflows the stack, and gumbo's error
// records are off: with them, each error copies the stack of open
// elements.
struct HtmlBounds {
  static constexpr std::size_t kMaxInputBytes = 1 << 20;
  static constexpr std::size_t kMaxParseBytes = 64 << 20;
  static constexpr int kMaxDepth = 256;
  // The engine looks up an element's inherited styles, and lays out each
  // word, through every element around it, so its work grows with the sum
  // of every node's depth: 19,000 paragraphs 250 deep took it 7.7 s,
  // 400,000 words 17.9 s (under a load of 30 on 8 cores). A page whose
  // sum, an element counting kElementWork words and a character a word,
  // passes kMaxDepthWork is written no deeper than keeps it within, and no
  // shallower than kMinDepth.
  static constexpr double kMaxDepthWork = 6e6;
  static constexpr double kElementWork = 16;
  static constexpr int kMinDepth = 16;
  static constexpr std::size_t kMaxElements = 20000;
  // Each such box lays out what it holds two to three times over: a page
  // of 32 KB, the most laid out on the main loop, takes three times as
  // long inside one table, five to six inside two and eleven inside
  // three. An ordinary article holds a table, at times one in another.
  static constexpr int kMaxMeasuredDepth = 2;
  // Floats side by side cost the engine the cube of their number: 1,000
  // in one box took half a second to lay out, 2,000 nearly three.
  static constexpr std::size_t kMaxFloats = 500;
};

// What the writer keeps. Tag names come lower-case; an element the rules
// drop goes with all it holds.
struct HtmlRules {
  // Only the body's children, for a piece that stands inside a page.
  bool fragment = false;
  std::function<bool(std::string_view tag)> drops = [](std::string_view) { return false; };
  // An attribute's value as written, or nothing to leave the attribute out;
  // a style attribute's value is then read as declarations.
  std::function<std::optional<std::string>(std::string_view name, std::string_view value)> attribute =
      [](std::string_view, std::string_view value) { return std::string(value); };
  // A declaration of a style sheet's rule or of a style attribute, as
  // read: kept, changed, or nothing to leave it out.
  std::function<std::optional<css::Declaration>(css::Declaration)> declaration =
      [](css::Declaration declaration) { return std::optional<css::Declaration>(std::move(declaration)); };
};

std::string boundedHtml(std::string_view html, const HtmlRules& rules = {});

}  // namespace web
