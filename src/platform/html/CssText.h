#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Reading CSS as written: the pieces of text the style sheet reader, the
// selector reader and the app's style filter share.
namespace web::css {

std::string_view trimmed(std::string_view text);
// ASCII letters made lower-case, as CSS names compare.
std::string lowered(std::string_view text);
bool isSpace(char c);
// Each comment made one space; an unclosed one takes the rest with it. A
// "/*" inside a string is the string's.
std::string withoutComments(std::string_view css);
// Past the string whose quote stands at `at`: past its closing quote, or
// at the line's end or the text's, where an unclosed string ends.
std::size_t pastString(std::string_view css, std::size_t at);
// Where the block that `css[open]` opens ("{", "(" or "[") closes, past
// the blocks, strings and escapes inside it; a closer of another kind is
// the block's own text, as CSS reads it. The text's size when the block
// never closes, which ends it there.
std::size_t blockEnd(std::string_view css, std::size_t open);

}  // namespace web::css
