#include "platform/web/BoundedHtml.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/web/MeasuredBoxes.h"
#include "platform/web/TableGrids.h"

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
// so. Only in the HTML namespace: inside svg or math a "style" is an
// ordinary element whose text was unescaped, and written raw it would
// become markup.
bool keepsRawText(const GumboElement& element) {
  if (element.tag_namespace != GUMBO_NAMESPACE_HTML) return false;
  switch (element.tag) {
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

// What a box gone flat keeps of what it holds besides its text: elements
// that hold nothing and read alike wherever they stand. Any other would be
// read again elsewhere than it was: a paragraph in a cell of a paragraph,
// for one, closes the outer paragraph once the cell has gone.
bool keptFlat(GumboTag tag) { return tag == GUMBO_TAG_IMG || tag == GUMBO_TAG_BR; }

std::string_view attributeOf(const GumboElement& element, const char* name) {
  const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, name);
  return attribute ? attribute->value : "";
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A name the writer can give without it changing the markup around.
bool plainName(const char* name) {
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

class Writer {
 public:
  Writer(std::string& out, const HtmlRules& rules, const MeasuredBoxes& boxes)
      : out_(out), rules_(rules), boxes_(boxes) {}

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
        enter(node.v.element);  // may move the frames: `top` is stale after it
      } else if (node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_WHITESPACE ||
                 node.type == GUMBO_NODE_CDATA) {
        writeText(node.v.text.text, raw);
      }
    }
  }

 private:
  enum class RawText { none, style, foreignStyle, other };

  struct Open {
    const GumboVector* children;
    unsigned next;
    const char* closeTag;  // null for a flattened or unwrapped element
    RawText raw;
    bool foreign = false;  // an svg or math element
    TablePart part = TablePart::none;
    bool measured = false;  // a box the engine may lay out more than once, written
    bool flat = false;      // such a box nested too deep, gone flat
  };

  void enter(const GumboElement& element) {
    const char* name = gumbo_normalized_tagname(element.tag);
    if (element.tag != GUMBO_TAG_UNKNOWN && rules_.drops(name)) return;
    const bool raw = keepsRawText(element);
    const bool measured = !isVoid(element.tag) && mayBeMeasured(element, name);
    const bool writable = !unwrapped(element.tag) && depth_ < HtmlBounds::kMaxDepth &&
                          elements_ < HtmlBounds::kMaxElements && (flat_ == 0 || keptFlat(element.tag)) &&
                          !(measured && measured_ >= HtmlBounds::kMaxMeasuredDepth) &&
                          fitsTheGrids(element, tablePartOf(element.tag));
    if (!writable) {
      // Raw text read out of its element would show as words, so it goes.
      if (raw) return;
      const bool goesFlat = measured && flat_ == 0 && measured_ >= HtmlBounds::kMaxMeasuredDepth;
      if (goesFlat) ++flat_;
      open_.push_back({&element.children, 0, nullptr, RawText::none, false, TablePart::none, false, goesFlat});
      return;
    }
    ++elements_;
    out_ += '<';
    out_ += name;
    writeAttributes(element.attributes);
    out_ += '>';
    if (isVoid(element.tag)) return;
    ++depth_;
    if (measured) ++measured_;
    const bool foreign = element.tag_namespace != GUMBO_NAMESPACE_HTML;
    if (foreign) ++foreign_;
    const TablePart part = tablePartOf(element.tag);
    if (part == TablePart::table) grids_.openTable();
    // A style in svg or math is read as a style sheet all the same. Under
    // svg or math, raw text is escaped: read again, the element may come
    // out in their namespace (the parser moves elements out of tables),
    // where raw text would be markup; escaped, it is words either way.
    const bool writtenRaw = raw && foreign_ == 0;
    const RawText kind = element.tag == GUMBO_TAG_STYLE ? (writtenRaw ? RawText::style : RawText::foreignStyle)
                         : writtenRaw                   ? RawText::other
                                                        : RawText::none;
    open_.push_back({&element.children, 0, name, kind, foreign, part, measured});
  }

  // The page's root and body, one of each, nest nothing of their kind.
  bool mayBeMeasured(const GumboElement& element, const char* name) const {
    return element.tag != GUMBO_TAG_HTML && element.tag != GUMBO_TAG_BODY &&
           boxes_.mayBe(name, attributeOf(element, "id"), attributeOf(element, "class"), attributeOf(element, "style"));
  }

  void leave(const Open& element) {
    if (element.flat) --flat_;
    if (!element.closeTag) return;
    out_ += "</";
    out_ += element.closeTag;
    out_ += '>';
    --depth_;
    if (element.measured) --measured_;
    if (element.foreign) --foreign_;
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

  void writeAttributes(const GumboVector& attributes) {
    for (unsigned i = 0; i < attributes.length; ++i) {
      const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
      if (!plainName(attribute->name)) continue;
      auto value = rules_.attribute(attribute->name, attribute->value);
      if (!value) continue;
      // The engine reads a span as far as it goes, a cell a column.
      if (equalsNoCase(attribute->name, "colspan")) value = std::to_string(TableGrids::span(*value, TableGrids::kMaxColumnSpan));
      if (equalsNoCase(attribute->name, "rowspan")) value = std::to_string(TableGrids::span(*value, TableGrids::kMaxRowSpan));
      out_ += ' ';
      out_ += attribute->name;
      out_ += "=\"";
      escapeInto(out_, *value, true);
      out_ += '"';
    }
  }

  void writeText(const char* text, RawText raw) {
    switch (raw) {
      case RawText::none: escapeInto(out_, text, false); break;
      case RawText::style: out_ += rules_.styleSheet(text); break;
      case RawText::foreignStyle: escapeInto(out_, rules_.styleSheet(text), false); break;
      case RawText::other: out_ += text; break;
    }
  }

  std::string& out_;
  const HtmlRules& rules_;
  std::vector<Open> open_;
  int depth_ = 0;
  std::size_t elements_ = 0;
  int foreign_ = 0;  // svg and math elements open
  TableGrids grids_;
  const MeasuredBoxes& boxes_;
  int measured_ = 0;  // boxes the engine may lay out more than once, written and open
  int flat_ = 0;      // such boxes gone flat, open
};

bool isVoidName(std::string_view name) {
  for (const char* v : {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source",
                        "track", "wbr", "keygen"}) {
    if (name == v) return true;
  }
  return false;
}

// Elements whose text runs to their end tag, tags or not.
bool isRawTextName(std::string_view name) {
  for (const char* r : {"script", "style", "xmp", "iframe", "noembed", "noframes", "textarea", "title"}) {
    if (name == r) return true;
  }
  return false;
}

// Elements that a sibling of their name closes: a page full of unclosed
// paragraphs is not deep.
bool closedBySibling(std::string_view name) {
  for (const char* c : {"p", "li", "dt", "dd", "option", "tr", "td", "th"}) {
    if (name == c) return true;
  }
  return false;
}

// Elements the parser reopens at each text while they are left unclosed.
bool isFormatting(std::string_view name) {
  for (const char* f : {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt",
                        "u"}) {
    if (name == f) return true;
  }
  return false;
}

// Gumbo checks the scope of the open elements at every start tag, so a
// nesting of n costs it n * n steps however few errors it records. This
// pass reads the tags as a tokenizer would, roughly, and leaves out the
// start and end tags of whatever opens deeper than kPreDepth, keeping every
// text; what gumbo then builds stays about that shallow. Formatting
// elements open at once are held to kOpenFormatting, and one that its
// parent's end closes is closed first: gumbo opens each formatting element
// left open again at every text that follows. Roughly is enough: it bounds
// the parser's work, and the writer holds the exact limit.
class NestingCap {
 public:
  static constexpr std::size_t kPreDepth = 2 * HtmlBounds::kMaxDepth;
  static constexpr std::size_t kOpenFormatting = 32;

  explicit NestingCap(std::string_view html) : html_(html) { out_.reserve(html.size()); }

  std::string run() && {
    while (at_ < html_.size()) {
      const std::size_t open = html_.find('<', at_);
      if (open == std::string_view::npos) break;
      out_.append(html_.substr(at_, open - at_));
      at_ = open;
      if (html_.compare(at_, 4, "<!--") == 0) {
        copyThrough("-->", 4);
      } else if (at_ + 1 < html_.size() && (html_[at_ + 1] == '!' || html_[at_ + 1] == '?')) {
        copyThrough(">", 2);
      } else if (!tag()) {
        out_ += '<';
        ++at_;
      }
    }
    out_.append(html_.substr(std::min(at_, html_.size())));
    return std::move(out_);
  }

 private:
  void copyThrough(std::string_view end, std::size_t from) {
    const std::size_t found = html_.find(end, at_ + from);
    const std::size_t stop = found == std::string_view::npos ? html_.size() : found + end.size();
    out_.append(html_.substr(at_, stop - at_));
    at_ = stop;
  }

  // A tag at at_: copied or left out, and true; false when none starts here.
  bool tag() {
    const bool closing = html_.compare(at_, 2, "</") == 0;
    std::size_t i = at_ + (closing ? 2 : 1);
    const std::size_t nameStart = i;
    while (i < html_.size() && std::isalnum(static_cast<unsigned char>(html_[i]))) ++i;
    if (i == nameStart || !std::isalpha(static_cast<unsigned char>(html_[nameStart]))) return false;
    std::string name(html_.substr(nameStart, i - nameStart));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t end = tagEnd(i);
    const std::string_view text = html_.substr(at_, end - at_);
    at_ = end;
    if (closing) {
      closeTag(name, text);
      return true;
    }
    const bool selfClosing = text.size() >= 2 && text[text.size() - 2] == '/';
    if (isVoidName(name) || selfClosing) {
      out_.append(text);
    } else {
      openTag(name, text);
    }
    if (isRawTextName(name) && !inForeignContent()) copyRawText(name);
    if (name == "plaintext" && !inForeignContent()) {
      out_.append(html_.substr(at_));
      at_ = html_.size();
    }
    return true;
  }

  // Past the tag's ">", skipping quoted attribute values.
  std::size_t tagEnd(std::size_t i) const {
    char quote = 0;
    bool afterEquals = false;
    for (; i < html_.size(); ++i) {
      const char c = html_[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '>') {
        return i + 1;
      } else if ((c == '"' || c == '\'') && afterEquals) {
        quote = c;
      }
      if (!std::isspace(static_cast<unsigned char>(c))) afterEquals = c == '=';
    }
    return html_.size();
  }

  void openTag(const std::string& name, std::string_view text) {
    if (closedBySibling(name)) {
      for (std::size_t k = 0; k < std::min<std::size_t>(open_.size(), 8); ++k) {
        if (open_[open_.size() - 1 - k] == name) {
          popTo(open_.size() - 1 - k);
          break;
        }
      }
    }
    const bool formatting = isFormatting(name);
    if (open_.size() >= kPreDepth || (formatting && openFormatting_ >= kOpenFormatting)) {
      ++leftOut_[name];
      return;
    }
    if (formatting) ++openFormatting_;
    open_.push_back(name);
    out_.append(text);
  }

  void closeTag(const std::string& name, std::string_view text) {
    if (auto found = leftOut_.find(name); found != leftOut_.end() && found->second > 0) {
      --found->second;
      return;
    }
    for (std::size_t k = open_.size(); k > 0; --k) {
      if (open_[k - 1] == name) {
        popTo(k);
        popTo(k - 1, false);
        break;
      }
    }
    out_.append(text);
  }

  // Closes what is open above `size`. A formatting element closed only by
  // its parent's end tag stays on gumbo's list to be opened again at every
  // text that follows, so it is closed in so many words.
  void popTo(std::size_t size, bool writeEnds = true) {
    while (open_.size() > size) {
      if (isFormatting(open_.back())) {
        if (writeEnds) out_ += "</" + open_.back() + ">";
        --openFormatting_;
      }
      open_.pop_back();
    }
  }

  // Inside svg or math a style or script holds markup, as gumbo reads it.
  bool inForeignContent() const {
    return std::any_of(open_.begin(), open_.end(), [](const std::string& name) { return name == "svg" || name == "math"; });
  }

  void copyRawText(const std::string& name) {
    for (std::size_t i = html_.find("</", at_); i != std::string_view::npos; i = html_.find("</", i + 2)) {
      std::size_t j = 0;
      while (j < name.size() && i + 2 + j < html_.size() &&
             std::tolower(static_cast<unsigned char>(html_[i + 2 + j])) == name[j])
        ++j;
      if (j == name.size()) {
        out_.append(html_.substr(at_, i - at_));
        at_ = i;
        return;
      }
    }
    out_.append(html_.substr(at_));
    at_ = html_.size();
  }

  std::string_view html_;
  std::size_t at_ = 0;
  std::string out_;
  std::vector<std::string> open_;
  std::map<std::string, std::size_t> leftOut_;
  std::size_t openFormatting_ = 0;
};

// The page's style sheets, wherever their elements stand: as written
// (the rules may keep less of them, never more).
MeasuredBoxes measuredBoxesOf(const GumboNode& document) {
  MeasuredBoxes boxes;
  std::vector<const GumboNode*> stack{&document};
  while (!stack.empty()) {
    const GumboNode& node = *stack.back();
    stack.pop_back();
    const GumboVector& children =
        node.type == GUMBO_NODE_DOCUMENT ? node.v.document.children : node.v.element.children;
    const bool style = node.type != GUMBO_NODE_DOCUMENT && node.v.element.tag == GUMBO_TAG_STYLE;
    for (unsigned i = 0; i < children.length; ++i) {
      const auto* child = static_cast<const GumboNode*>(children.data[i]);
      if (child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE) stack.push_back(child);
      if (style && (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE ||
                    child->type == GUMBO_NODE_CDATA))
        boxes.addStyleSheet(child->v.text.text);
    }
  }
  return boxes;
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
  const std::string source = NestingCap(page).run();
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
  const MeasuredBoxes boxes = measuredBoxesOf(*parsed->document);
  Writer writer(out, rules, boxes);
  if (rules.fragment) {
    if (const GumboNode* body = bodyOf(*parsed->root)) writer.writeChildrenOf(body->v.element.children);
    return out;
  }
  if (parsed->document->v.document.has_doctype) out += "<!DOCTYPE html>";
  writer.writeChildrenOf(parsed->document->v.document.children);
  return out;
}

}  // namespace web
