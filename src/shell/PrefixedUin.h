#pragma once
#include <cstdint>
#include <string>

// The account number as the portal's services name a reader: numbers of 5
// to 10 digits become "o" and ten digits (leading zeros added), so eleven
// characters; shorter numbers stay their plain decimal text.
std::string PrefixedUin(std::uint32_t account);
