#include "news/HtmlSanitizer.h"

#include <gumbo.h>

#include <cctype>
#include <memory>

namespace {

bool dropped(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_EMBED:
      return true;
    default:
      return false;
  }
}

bool isVoid(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_AREA: case GUMBO_TAG_BASE: case GUMBO_TAG_BR: case GUMBO_TAG_COL:
    case GUMBO_TAG_HR: case GUMBO_TAG_IMG: case GUMBO_TAG_INPUT: case GUMBO_TAG_LINK:
    case GUMBO_TAG_META: case GUMBO_TAG_PARAM: case GUMBO_TAG_SOURCE: case GUMBO_TAG_TRACK:
    case GUMBO_TAG_WBR:
      return true;
    default:
      return false;
  }
}

// Elements whose text the parser takes as written, so it is written back so.
bool keepsRawText(GumboTag tag) {
  return tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_XMP || tag == GUMBO_TAG_NOEMBED || tag == GUMBO_TAG_NOFRAMES ||
         tag == GUMBO_TAG_PLAINTEXT;
}

bool isEventAttribute(const char* name) {
  return (name[0] == 'o' || name[0] == 'O') && (name[1] == 'n' || name[1] == 'N');
}

// A name the serialiser can write without it changing the markup around.
bool plainName(const char* name) {
  if (!*name) return false;
  for (const char* c = name; *c; ++c) {
    const auto u = static_cast<unsigned char>(*c);
    if (!std::isalnum(u) && *c != '-' && *c != '_' && *c != ':' && *c != '.') return false;
  }
  return true;
}

void escapeInto(std::string& out, const char* text, bool attribute) {
  for (const char* c = text; *c; ++c) {
    switch (*c) {
      case '&': out += "&amp;"; break;
      case '<': out += attribute ? "<" : "&lt;"; break;
      case '>': out += attribute ? ">" : "&gt;"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      default: out += *c;
    }
  }
}

void write(std::string& out, const GumboNode& node, bool rawText);

void writeChildren(std::string& out, const GumboVector& children, bool rawText) {
  for (unsigned i = 0; i < children.length; ++i) write(out, *static_cast<const GumboNode*>(children.data[i]), rawText);
}

void writeElement(std::string& out, const GumboElement& element) {
  if (dropped(element.tag)) return;
  if (element.tag == GUMBO_TAG_UNKNOWN) {
    writeChildren(out, element.children, false);
    return;
  }
  const std::string name = gumbo_normalized_tagname(element.tag);
  out += '<' + name;
  for (unsigned i = 0; i < element.attributes.length; ++i) {
    const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
    if (isEventAttribute(attribute->name) || !plainName(attribute->name)) continue;
    out += ' ';
    out += attribute->name;
    out += "=\"";
    escapeInto(out, attribute->value, true);
    out += '"';
  }
  out += '>';
  if (isVoid(element.tag)) return;
  writeChildren(out, element.children, keepsRawText(element.tag));
  out += "</" + name + '>';
}

void write(std::string& out, const GumboNode& node, bool rawText) {
  switch (node.type) {
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
      writeElement(out, node.v.element);
      break;
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA:
      if (rawText) {
        out += node.v.text.text;
      } else {
        escapeInto(out, node.v.text.text, false);
      }
      break;
    default:  // comments, the document
      break;
  }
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

std::string sanitizeHtmlFragment(const std::string& html) {
  // Read as the body of a page, where the fragment will stand.
  const std::string page = "<body>" + html;
  std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> output(
      gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size()),
      [](GumboOutput* parsed) { gumbo_destroy_output(&kGumboDefaultOptions, parsed); });
  std::string out;
  if (!output || !output->root) return out;
  if (const GumboNode* body = bodyOf(*output->root)) writeChildren(out, body->v.element.children, false);
  return out;
}
