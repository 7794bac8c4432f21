/*
 * Implements the per-key readers that response parsers apply to answer entries. Each reader starts
 * from foundation::member, and its null result becomes the empty or absent value.
 */
#include "api/AnswerFields.h"

#include <utility>

#include "model/SrvData.h"
#include "platform/foundation/Text.h"

using foundation::Json;

namespace answer {

std::string text(const Json& entry, const char* key) {
  const Json* value = foundation::member(entry, key);
  return value ? foundation::textOrNumberText(*value) : std::string();
}

std::string textOnly(const Json& entry, const char* key) {
  const Json* value = foundation::member(entry, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

std::string decimalText(const Json& entry, const char* key) {
  // The member pointer goes to readIntegerCode as it is, null included, so an absent key reads as
  // "0".
  return std::to_string(foundation::readIntegerCode(foundation::member(entry, key)));
}

std::string textOrDecimal(const Json& entry, const char* key) {
  const Json* value = foundation::member(entry, key);
  if (value && value->is_string()) return value->get<std::string>();
  // Any value that is not a string, including null or an absent key, goes through decimalText.
  return decimalText(entry, key);
}

bool isText(const Json& entry, const char* key, std::string_view expected) {
  const Json* value = foundation::member(entry, key);
  return value && value->is_string() && value->get_ref<const std::string&>() == expected;
}

std::vector<std::string> urls(const Json& entry, const char* key) {
  const Json* value = foundation::member(entry, key);
  return value ? SrvData::urlList(*value) : std::vector<std::string>();
}

const Json* object(const Json& entry, const char* key) {
  const Json* value = foundation::member(entry, key);
  return value && value->is_object() ? value : nullptr;
}

std::vector<Json> takeList(Json& entry, const char* key) {
  // The list() guard returns empty before entry[key] is reached, so that line only ever runs when
  // the key names an array.
  if (!list(entry, key)) return {};
  // Moving the array out avoids copying its nested values, and the entry is left holding a
  // moved-from array.
  std::vector<Json> taken = std::move(entry[key].get_ref<Json::array_t&>());
  if (taken.size() > kMaxListRecords) taken.resize(kMaxListRecords);
  return taken;
}

const Json* list(const Json& entry, const char* key) {
  const Json* value = foundation::member(entry, key);
  return value && value->is_array() ? value : nullptr;
}

const Json* nonEmptyList(const Json& entry, const char* key) {
  const Json* value = list(entry, key);
  return value && !value->empty() ? value : nullptr;
}

std::string summaryCut(const std::string& text, std::size_t wholeBelow, std::size_t keep) {
  // Lengths count UTF-16 units. With wholeBelow 10 and keep 8, a 9-unit text stays whole and a
  // 10-unit text is cut to 8 units.
  if (foundation::utf16Length(text) < wholeBelow) return text;
  return foundation::utf16Prefix(text, keep);
}

}  // namespace answer
