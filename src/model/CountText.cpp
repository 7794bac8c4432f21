/*
 * Reads the whole number at the start of a count text: " +12 replies" gives 12, and text with no
 * number gives 0.
 */
#include "model/CountText.h"

#include <charconv>

int countOfText(std::string_view text) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first != last && (*first == ' ' || *first == '\t')) ++first;
  if (first != last && *first == '+') ++first;
  int count = 0;
  if (std::from_chars(first, last, count).ec != std::errc()) return 0;
  return count;
}
