#include "platform/html/BoundedHtml.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/html/CssSelector.h"
#include "platform/html/CssText.h"
#include "platform/html/NestingCap.h"
#include "platform/html/PageShape.h"
#include "platform/html/PageStyles.h"
#include "platform/html/SelectorBudget.h"
#include "platform/html/TableGrids.h"

namespace web {

namespace {

// Gumbo's blocks, carved from large chunks and let go all at once when the
// parse is done: gumbo's own release follows the tree by recursion, one
// call per level, and a tree of small blocks costs malloc more than the
// parse. What gumbo lets go on the way stays until then, so the chunks live
// within a budget: markup can make gumbo build far more than it reads, and
// past the budget the parse is given up.
class GumboArena {
 public:
  GumboArena(std::size_t budget, std::jmp_buf& overBudget) : budget_(budget), overBudget_(overBudget) {}
  GumboArena(const GumboArena&) = delete;
  GumboArena& operator=(const GumboArena&) = delete;
  ~GumboArena() {
    for (void* chunk : chunks_) std::free(chunk);
  }

  static void* allocate(void* self, std::size_t size) {
    auto* arena = static_cast<GumboArena*>(self);
    constexpr std::size_t kAlign = alignof(std::max_align_t);
    size = (size + kAlign - 1) / kAlign * kAlign;
    if (size > arena->left_) arena->grow(size);
    void* block = arena->next_;
    arena->next_ += size;
    arena->left_ -= size;
    return block;
  }

  static void release(void*, void*) {}

 private:
  static constexpr std::size_t kChunk = 1 << 20;

  // Back to boundedHtml, past gumbo's own frames, which hold nothing to
  // release: the arena holds all they made.
  void grow(std::size_t size) {
    const std::size_t chunk = std::max(size, kChunk);
    if (chunk > budget_ - used_) std::longjmp(overBudget_, 1);
    chunks_.push_back(nullptr);  // room first, so a full vector cannot throw past gumbo
    auto* memory = static_cast<char*>(std::malloc(chunk));
    if (!memory) std::longjmp(overBudget_, 1);
    chunks_.back() = memory;
    used_ += chunk;
    next_ = memory;
    left_ = chunk;
  }

  std::vector<void*> chunks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
  std::size_t used_ = 0;
  std::size_t budget_;
  std::jmp_buf& overBudget_;
};

bool isVoid(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_AREA: case GUMBO_TAG_BASE: case GUMBO_TAG_BR: case GUMBO_TAG_COL:
    case GUMBO_TAG_HR: case GUMBO_TAG_IMG: case GUMBO_TAG_INPUT: case GUMBO_TAG_LINK:
    case GUMBO_TAG_META: case GUMBO_TAG_PARAM: case GUMBO_TAG_SOURCE: case GUMBO_TAG_TRACK:
    case GUMBO_TAG_WBR: case GUMBO_TAG_EMBED: case GUMBO_TAG_KEYGEN:
      return true;
    default:
      return false;
  }
}

// Elements whose text the parser takes as written, so it is written back
// so (a style element's, its sheet as read).
bool keepsRawText(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_STYLE: case GUMBO_TAG_SCRIPT: case GUMBO_TAG_XMP: case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED: case GUMBO_TAG_NOFRAMES:
      return true;
    default:
      return false;
  }
}

// Tags that are not written, their content kept as their parent's: unknown
// ones, and plaintext, which would take all that follows it as text.
bool unwrapped(GumboTag tag) { return tag == GUMBO_TAG_UNKNOWN || tag == GUMBO_TAG_PLAINTEXT; }

enum class TablePart { none, table, row, cell };

TablePart tablePartOf(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_TABLE: return TablePart::table;
    case GUMBO_TAG_TR: return TablePart::row;
    case GUMBO_TAG_TD: case GUMBO_TAG_TH: return TablePart::cell;
    default: return TablePart::none;
  }
}

// A table or an element that HTML places only in one.
bool isTableBox(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_TABLE: case GUMBO_TAG_CAPTION: case GUMBO_TAG_COLGROUP: case GUMBO_TAG_COL:
    case GUMBO_TAG_TBODY: case GUMBO_TAG_THEAD: case GUMBO_TAG_TFOOT: case GUMBO_TAG_TR: case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
      return true;
    default:
      return false;
  }
}

// What a box gone flat keeps of what it holds besides its text: elements
// that hold nothing and read alike wherever they stand. Any other would be
// read again elsewhere than it was: a paragraph in a cell of a paragraph,
// for one, closes the outer paragraph once the cell has gone.
bool keptFlat(GumboTag tag) { return tag == GUMBO_TAG_IMG || tag == GUMBO_TAG_BR; }

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// An attribute name the writer can give without it changing the markup
// around.
bool plainAttributeName(const char* name) {
  if (!*name) return false;
  for (const char* c = name; *c; ++c) {
    const auto u = static_cast<unsigned char>(*c);
    if (!std::isalnum(u) && *c != '-' && *c != '_' && *c != ':' && *c != '.') return false;
  }
  return true;
}

void escapeInto(std::string& out, std::string_view text, bool attribute) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += attribute ? "<" : "&lt;"; break;
      case '>': out += attribute ? ">" : "&gt;"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      default: out += c;
    }
  }
}

// An element's attributes as kept and read: class and id names that read
// alike everywhere, its style's declarations.
struct Reading {
  std::vector<std::pair<const char*, std::string>> attributes;  // as written
  std::vector<std::string> classes;  // lower-case
  std::string id;                    // lower-case
  std::vector<css::Declaration> style;
};

// Class names are split as HTML splits them; the engine splits at spaces
// alone, so they are written one space apart. An element keeps its first
// kMaxClasses: the engine compares each with each class of a selector.
constexpr std::size_t kMaxClasses = 16;

std::string plainClasses(std::string_view value, std::vector<std::string>& names) {
  std::string out;
  while (!value.empty() && names.size() < kMaxClasses) {
    std::size_t end = 0;
    while (end < value.size() && !css::isSpace(value[end])) ++end;
    const std::string_view name = value.substr(0, end);
    value.remove_prefix(end);
    while (!value.empty() && css::isSpace(value.front())) value.remove_prefix(1);
    if (!css::plainName(name)) continue;
    if (!out.empty()) out += ' ';
    out += name;
    names.push_back(css::lowered(name));
  }
  return out;
}

class Writer {
 public:
  // `depth` is that of what is written first: a piece stands in a page's
  // root and body.
  Writer(std::string& out, const HtmlRules& rules, const PageStyles& styles, PageShape& shape, int depth, int maxDepth)
      : out_(out), rules_(rules), styles_(styles), shape_(shape), maxDepth_(maxDepth), depth_(depth) {}

  void writeChildrenOf(const GumboVector& children) {
    open_.push_back({&children, 0, nullptr, RawText::none});
    while (!open_.empty()) {
      Open& top = open_.back();
      if (top.next == top.children->length) {
        leave(top);
        open_.pop_back();
        continue;
      }
      const auto& node = *static_cast<const GumboNode*>(top.children->data[top.next++]);
      const RawText raw = top.raw;
      if (node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE) {
        enter(node);  // may move the frames: `top` is stale after it
      } else if (node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_WHITESPACE ||
                 node.type == GUMBO_NODE_CDATA) {
        writeText(node.v.text.text, raw);
      }
    }
  }

  // Where each style element's sheet goes in the page, in its order.
  struct Sheet {
    std::size_t at;
    const void* key;
  };
  const std::vector<Sheet>& sheets() const { return sheets_; }

 private:
  enum class RawText { none, style, other };

  struct Open {
    const GumboVector* children;
    unsigned next;
    const char* closeTag;  // null for a flattened or unwrapped element
    RawText raw;
    TablePart part = TablePart::none;
    bool measured = false;  // a box the engine may lay out more than once, written
    bool flat = false;      // such a box nested too deep, gone flat
    bool words = false;     // inside a formula, which keeps its words only
  };

  void enter(const GumboNode& node) {
    const GumboElement& element = node.v.element;
    const char* name = gumbo_normalized_tagname(element.tag);
    if (element.tag != GUMBO_TAG_UNKNOWN && rules_.drops(name)) return;
    // The engine draws neither drawings nor formulas, and reads their
    // parts by their names alone: a row group there is a table to it. A
    // formula's words stay; a drawing's pictures never showed.
    if (element.tag_namespace == GUMBO_NAMESPACE_SVG) return;
    const bool raw = keepsRawText(element.tag);
    if (words_ > 0 || element.tag_namespace == GUMBO_NAMESPACE_MATHML) {
      if (raw) return;
      ++words_;
      open_.push_back({&element.children, 0, nullptr, RawText::none, TablePart::none, false, false, true});
      return;
    }
    const Reading reading = readingOf(element);
    const unsigned kind = boxKindOf(element, name, reading);
    const bool measured = kind & MeasuredBoxes::measured;
    const bool tooDeep = measured && measured_ >= HtmlBounds::kMaxMeasuredDepth;
    const bool tooMany = (kind & MeasuredBoxes::floating) && floats_ >= HtmlBounds::kMaxFloats;
    const bool writable = !unwrapped(element.tag) && depth_ < maxDepth_ &&
                          elements_ < HtmlBounds::kMaxElements && (flat_ == 0 || keptFlat(element.tag)) &&
                          !tooDeep && !tooMany && fitsTheGrids(element, tablePartOf(element.tag));
    if (!writable) {
      // Raw text read out of its element would show as words, so it goes.
      if (raw) return;
      const bool goesFlat = (tooDeep || tooMany) && flat_ == 0;
      if (goesFlat) ++flat_;
      open_.push_back({&element.children, 0, nullptr, RawText::none, TablePart::none, false, goesFlat});
      return;
    }
    ++elements_;
    if (kind & MeasuredBoxes::floating) ++floats_;
    out_ += '<';
    out_ += name;
    for (const auto& [attribute, value] : reading.attributes) {
      out_ += ' ';
      out_ += attribute;
      out_ += "=\"";
      escapeInto(out_, value, true);
      out_ += '"';
    }
    out_ += '>';
    shape_.open(keysOf(name, reading));
    if (isVoid(element.tag)) {
      shape_.close();
      return;
    }
    ++depth_;
    if (measured) ++measured_;
    tableBoxes_.push_back(isTableBox(element.tag));
    const TablePart part = tablePartOf(element.tag);
    if (part == TablePart::table) grids_.openTable();
    const RawText text = element.tag == GUMBO_TAG_STYLE ? RawText::style : raw ? RawText::other : RawText::none;
    if (text == RawText::style) sheets_.push_back({out_.size(), &node});
    open_.push_back({&element.children, 0, name, text, part, measured});
  }

  Reading readingOf(const GumboElement& element) const {
    Reading reading;
    for (unsigned i = 0; i < element.attributes.length; ++i) {
      const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
      if (!plainAttributeName(attribute->name)) continue;
      auto value = rules_.attribute(attribute->name, attribute->value);
      if (!value) continue;
      const std::string_view name = attribute->name;
      if (equalsNoCase(name, "class")) {
        value = plainClasses(*value, reading.classes);
      } else if (equalsNoCase(name, "id")) {
        if (!css::plainName(*value)) continue;
        reading.id = css::lowered(*value);
      } else if (equalsNoCase(name, "style")) {
        reading.style = styles_.declarations(*value);
        value = css::written(reading.style);
      } else if (equalsNoCase(name, "colspan")) {
        // The engine reads a span as far as it goes, a cell a column.
        value = std::to_string(TableGrids::span(*value, TableGrids::kMaxColumnSpan));
      } else if (equalsNoCase(name, "rowspan")) {
        value = std::to_string(TableGrids::span(*value, TableGrids::kMaxRowSpan));
      } else if (equalsNoCase(name, "list_index")) {
        // The engine's own name for a list item's number, which it reads
        // as written on any other element shown as one (see ListItem).
        continue;
      }
      if (value->empty() && (equalsNoCase(name, "class") || equalsNoCase(name, "style"))) continue;
      reading.attributes.emplace_back(attribute->name, std::move(*value));
    }
    return reading;
  }

  // The page's root and body, one of each, nest nothing of their kind; a
  // table's parts are their table's box where they stand in it.
  unsigned boxKindOf(const GumboElement& element, const char* name, const Reading& reading) const {
    if (isVoid(element.tag) || element.tag == GUMBO_TAG_HTML || element.tag == GUMBO_TAG_BODY)
      return MeasuredBoxes::none;
    const bool inItsTable = isTableBox(element.tag) && element.tag != GUMBO_TAG_TABLE && !tableBoxes_.empty() &&
                            tableBoxes_.back();
    return styles_.boxes().mayBe({name, reading.id, &reading.classes, &reading.style, inItsTable});
  }

  static std::vector<std::string> keysOf(const char* name, const Reading& reading) {
    std::vector<std::string> keys{std::string("t") + name};
    for (const std::string& className : reading.classes) keys.push_back("." + className);
    if (!reading.id.empty()) keys.push_back("#" + reading.id);
    return keys;
  }

  void leave(const Open& element) {
    if (element.flat) --flat_;
    if (element.words) --words_;
    if (!element.closeTag) return;
    out_ += "</";
    out_ += element.closeTag;
    out_ += '>';
    shape_.close();
    --depth_;
    tableBoxes_.pop_back();
    if (element.measured) --measured_;
    if (element.part == TablePart::table) grids_.closeTable();
    if (element.part == TablePart::row) grids_.closeRow();
  }

  // A row or cell within the page's table budget (and in its place): a
  // row is open and a cell added once this says so.
  bool fitsTheGrids(const GumboElement& element, TablePart part) {
    if (part == TablePart::row) return grids_.openRow();
    if (part != TablePart::cell) return true;
    const auto spanOf = [&](const char* name, long max) {
      const GumboAttribute* span = gumbo_get_attribute(&element.attributes, name);
      return span ? TableGrids::span(span->value, max) : 1;
    };
    return grids_.addCell(spanOf("colspan", TableGrids::kMaxColumnSpan), spanOf("rowspan", TableGrids::kMaxRowSpan));
  }

  void writeText(const char* text, RawText raw) {
    switch (raw) {
      case RawText::none: escapeInto(out_, text, false); break;
      case RawText::style: return;  // its sheet is written from its reading
      case RawText::other: out_ += text; break;
    }
    shape_.text(text);
  }

  std::string& out_;
  const HtmlRules& rules_;
  const PageStyles& styles_;
  PageShape& shape_;
  const int maxDepth_;
  std::vector<Open> open_;
  std::vector<Sheet> sheets_;
  int depth_;
  std::size_t elements_ = 0;
  TableGrids grids_;
  std::vector<bool> tableBoxes_;  // whether each written element open is a table or a part of one
  int measured_ = 0;  // boxes the engine may lay out more than once, written and open
  std::size_t floats_ = 0;  // floats written
  int flat_ = 0;      // such boxes gone flat, open
  int words_ = 0;     // formula elements open
};

// The page's style sheets, wherever their elements stand, but in a
// drawing or a formula, which keep none: as read, before the page is
// written.
void readStyleSheets(const GumboNode& document, const HtmlRules& rules, PageStyles& styles) {
  std::vector<const GumboNode*> stack{&document};
  while (!stack.empty()) {
    const GumboNode& node = *stack.back();
    stack.pop_back();
    const GumboVector& children =
        node.type == GUMBO_NODE_DOCUMENT ? node.v.document.children : node.v.element.children;
    const bool style = node.type != GUMBO_NODE_DOCUMENT && node.v.element.tag == GUMBO_TAG_STYLE;
    std::string sheet;
    for (unsigned i = 0; i < children.length; ++i) {
      const auto* child = static_cast<const GumboNode*>(children.data[i]);
      if ((child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE) &&
          child->v.element.tag_namespace == GUMBO_NAMESPACE_HTML &&
          (child->v.element.tag == GUMBO_TAG_UNKNOWN || !rules.drops(gumbo_normalized_tagname(child->v.element.tag))))
        stack.push_back(child);
      if (style && (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE ||
                    child->type == GUMBO_NODE_CDATA))
        sheet += child->v.text.text;
    }
    if (style) styles.addSheet(&node, sheet);
  }
}

// The deepest the page is written: as deep as the bound of depth lets
// it, or as keeps the engine's work within HtmlBounds::kMaxDepthWork, each
// element past the depth going and its words staying at that depth.
int depthWithinWork(const GumboNode& document) {
  constexpr int kDeepest = HtmlBounds::kMaxDepth;
  std::vector<double> elements(kDeepest + 1), words(kDeepest + 1);  // by depth
  std::vector<std::pair<const GumboNode*, int>> stack{{&document, 0}};
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    const GumboVector& children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      const auto* child = static_cast<const GumboNode*>(children.data[i]);
      if (child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE) {
        elements[std::min(depth, kDeepest)] += 1;
        stack.emplace_back(child, depth + 1);
      } else if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE ||
                 child->type == GUMBO_NODE_CDATA) {
        for (const char* c = child->v.text.text; *c; ++c)
          if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80) words[std::min(depth, kDeepest)] += 1;
      }
    }
  }
  for (int deepest = kDeepest; deepest > HtmlBounds::kMinDepth; --deepest) {
    double work = 0;
    for (int depth = 0; depth <= kDeepest; ++depth) {
      if (depth < deepest) work += elements[depth] * HtmlBounds::kElementWork * depth;
      work += words[depth] * std::min(depth, deepest);
    }
    if (work <= HtmlBounds::kMaxDepthWork) return deepest;
  }
  return HtmlBounds::kMinDepth;
}

// The page with each style element's sheet written in, from its reading,
// within the budget of the page's shape.
std::string withSheets(const std::string& page, const std::vector<Writer::Sheet>& sheets, const PageStyles& styles,
                       PageShape& shape) {
  if (sheets.empty()) return page;
  shape.finish();
  SelectorBudget budget(shape);
  std::string out;
  std::size_t at = 0;
  for (const Writer::Sheet& sheet : sheets) {
    out.append(page, at, sheet.at - at);
    out += styles.written(sheet.key, budget);
    at = sheet.at;
  }
  out.append(page, at);
  return out;
}

const GumboNode* bodyOf(const GumboNode& root) {
  const GumboVector& children = root.v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    const auto* child = static_cast<const GumboNode*>(children.data[i]);
    if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_BODY) return child;
  }
  return nullptr;
}

}  // namespace

std::string boundedHtml(std::string_view html, const HtmlRules& rules) {
  if (html.size() > HtmlBounds::kMaxInputBytes) html = html.substr(0, HtmlBounds::kMaxInputBytes);
  // A piece is read as the body of a page, where it will stand.
  const std::string page = rules.fragment ? "<body>" + std::string(html) : std::string(html);
  const std::string source = cappedNesting(page);
  std::jmp_buf overBudget;
  GumboArena arena(HtmlBounds::kMaxParseBytes, overBudget);
  GumboOptions options = kGumboDefaultOptions;
  options.allocator = &GumboArena::allocate;
  options.deallocator = &GumboArena::release;
  options.userdata = &arena;
  options.max_errors = 0;
  const GumboOutput* parsed = nullptr;
  if (setjmp(overBudget) != 0) return {};
  parsed = gumbo_parse_with_options(&options, source.data(), source.size());
  std::string out;
  if (!parsed || !parsed->root || !parsed->document) return out;
  PageStyles styles(rules);
  readStyleSheets(*parsed->document, rules, styles);
  PageShape shape;
  Writer writer(out, rules, styles, shape, rules.fragment ? 2 : 0, depthWithinWork(*parsed->document));
  if (rules.fragment) {
    if (const GumboNode* body = bodyOf(*parsed->root)) writer.writeChildrenOf(body->v.element.children);
  } else {
    if (parsed->document->v.document.has_doctype) out += "<!DOCTYPE html>";
    writer.writeChildrenOf(parsed->document->v.document.children);
  }
  return withSheets(out, writer.sheets(), styles, shape);
}

}  // namespace web
