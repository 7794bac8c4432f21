/*
 * Wraps fuzzed text in the app's article page, parses the page with Gumbo as the web view would,
 * and walks the tree, aborting on any element or attribute that could run code.
 */
#include <gumbo.h>

#include <cstdlib>
#include <string>

#include "FuzzTargets.h"
#include "news/ArticleHtml.h"
#include "news/HtmlSanitizer.h"

namespace fuzz {

namespace {

// Any of these tags in the built page is a failure, whatever its attributes.
bool runsCode(GumboTag tag) {
  return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_IFRAME || tag == GUMBO_TAG_FRAME || tag == GUMBO_TAG_OBJECT ||
         tag == GUMBO_TAG_EMBED;
}

// Aborts when the page, as the web view reads it, holds what could run.
void checkTree(const GumboNode& node) {
  // Text and comment nodes have no tag or attributes, so only elements, templates and the document
  // root are walked.
  if (node.type != GUMBO_NODE_ELEMENT && node.type != GUMBO_NODE_TEMPLATE && node.type != GUMBO_NODE_DOCUMENT) return;
  const GumboVector& children = node.type == GUMBO_NODE_DOCUMENT ? node.v.document.children : node.v.element.children;
  if (node.type != GUMBO_NODE_DOCUMENT) {
    if (runsCode(node.v.element.tag)) std::abort();
    for (unsigned i = 0; i < node.v.element.attributes.length; ++i) {
      const auto* attribute = static_cast<const GumboAttribute*>(node.v.element.attributes.data[i]);
      const char* name = attribute->name;
      // An attribute starting with "on" in any case names an event handler.
      if ((name[0] == 'o' || name[0] == 'O') && (name[1] == 'n' || name[1] == 'N')) std::abort();
    }
  }
  for (unsigned i = 0; i < children.length; ++i) checkTree(*static_cast<const GumboNode*>(children.data[i]));
}

}  // namespace

int fuzzArticle(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The one input fills every text field, so each place the page puts one is tested.
  const std::string page = articleHtml({text, text, text, text, text, static_cast<int>(size)},
                                       static_cast<int>(size % 64), 375);
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
  if (!output) std::abort();
  checkTree(*output->document);
  // The Gumbo output is freed only after the walk.
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return 0;
}

}  // namespace fuzz
