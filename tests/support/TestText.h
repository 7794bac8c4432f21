#pragma once
#include <string>

// Texts in the encodings a portal may serve besides UTF-8, for tests and
// benchmarks of reading them.
namespace testtext {

// The UTF-8 text in GBK; empty when some of it has no GBK form.
std::string inGbk(const std::string& text);

}  // namespace testtext
