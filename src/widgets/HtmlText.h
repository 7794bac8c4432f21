#pragma once
#include <string>
#include <string_view>

// The text a reader sees of something the portal may send as HTML (the
// newsroom's follow-ups, an article body kept as a summary): markup
// dropped, script and style with their content, entities decoded (the
// no-break space the portal pads with dropped, as in the article), each
// paragraph, line break or list item on a line of its own, lines trimmed
// of blanks (no-break and ideographic spaces too) and empty ones dropped. Plain text comes through unchanged but
// for the trimming. A new text: the record it came from stays as it was.
std::string htmlToText(std::string_view html);
