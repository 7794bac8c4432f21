#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace portalsim {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Percent-decoding as a form or query is decoded ("+" is a blank). A "%"
// that starts no valid escape stays as it is, so odd input is still visible
// to the test that sent it.
std::string decodeFormComponent(std::string_view text);

// Percent-decoding of a path or an already form-decoded value ("+" stays).
std::string decodePercent(std::string_view text);

// "a=1&b=2" into decoded pairs, in the order sent; a name without "=" has an
// empty value and empty pieces are skipped.
Fields parseFormFields(std::string_view text);

}  // namespace portalsim
