#pragma once
#include <functional>
#include <string>
#include <string_view>

// Reading CSS as written: what the page engine's own reader and the app's
// style filter both need of a style sheet or a style attribute.
namespace web::css {

std::string_view trimmed(std::string_view text);
// ASCII letters made lower-case, as CSS names compare.
std::string lowered(std::string_view text);
// Each comment made one space; an unclosed one takes the rest with it.
std::string withoutComments(std::string_view css);
// Each `name: value` of a declaration block (a style attribute, a rule's
// body), comments gone, both trimmed and as written; pieces without a
// colon are skipped.
void eachDeclaration(std::string_view declarations,
                     const std::function<void(std::string_view name, std::string_view value)>& each);

}  // namespace web::css
