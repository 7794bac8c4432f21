#pragma once
#include <string_view>

// The whole number a count field holds (comment counts come as text):
// leading blanks and a plus sign are passed over, and a text that starts
// with no number, or one too large, counts 0.
int countOfText(std::string_view text);
