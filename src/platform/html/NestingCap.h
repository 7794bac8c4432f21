#pragma once
#include <string>
#include <string_view>

namespace web {

// Gumbo checks the scope of the open elements at every start tag, so a
// nesting of n costs it n * n steps however few errors it records. This
// pass reads the tags as a tokenizer would, roughly, and leaves out the
// start and end tags of whatever opens deeper than twice the bound of
// depth (HtmlBounds::kMaxDepth), keeping every text; what gumbo then
// builds stays about that shallow. Formatting elements open at once are
// held to a few dozen, and one that its
// parent's end closes is closed first: gumbo opens each formatting element
// left open again at every text that follows. Roughly is enough: it bounds
// the parser's work, and the writer holds the exact limit.
std::string cappedNesting(std::string_view html);

}  // namespace web
