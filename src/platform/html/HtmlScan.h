#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

// What the app's own one-pass readers of markup (the bound's first pass,
// a page read plainly, the lists' plain text) read alike: a tag's end, an
// element whose text runs to its end tag, an entity, and the integer an
// attribute holds.
namespace web::html {

// The most bytes of an entity's body between "&" and ";": a reader looks
// no further for its ";", so a text of many "&" is read once.
inline constexpr std::size_t kLongestEntity = 10;

// Past the ">" that ends a tag whose name ends at from, skipping quoted
// attribute values; the end when none does.
std::size_t tagEnd(std::string_view html, std::size_t from);

// Where the "</name" (in any case) that ends such an element stands, at or
// after from; npos when none does.
std::size_t endTagAt(std::string_view html, std::size_t from, std::string_view name);

// The character an entity's body stands for: one of the common names
// (amp, lt, gt, quot, apos, nbsp, ldquo, rdquo) or a number of up to seven
// digits, decimal or hexadecimal, naming a scalar value other than 0; none
// for anything else, which then shows as written.
std::optional<char32_t> entityCharacter(std::string_view body);

// The most an integer read below holds, either way: far past any
// attribute's range, and ten times it and a digit still a long long.
inline constexpr long long kMostInteger = 1'000'000'000'000'000;

// An attribute's integer as HTML reads one: after optional spaces, a sign
// and digits up to the first other character, held within kMostInteger;
// none without digits.
std::optional<long long> integer(std::string_view value);

}  // namespace web::html
