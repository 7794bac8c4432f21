/*
 * Per-class field tables drive SrvData's reflection: each class lists its own fields, and a
 * subclass gets SrvData's m_id as its base list. Both the property list and JSON filling walk the
 * base fields, then the own fields.
 */
#include "model/SrvData.h"

#include <typeinfo>

#include "platform/foundation/ListLimit.h"

using foundation::Json;

const SrvData::Fields& SrvData::ownFields() const {
  static const Fields fields = {text("m_id", &SrvData::m_id)};
  return fields;
}

const SrvData::Fields& SrvData::baseFields() const {
  static const Fields none;
  // SrvData's own base is the root object, which declares nothing.
  if (typeid(*this) == typeid(SrvData)) return none;
  return SrvData::ownFields();
}

std::vector<SrvData::Property> SrvData::getPropertyList() const {
  std::vector<Property> list;
  for (const auto& f : baseFields()) list.push_back({f.name, f.type});
  for (const auto& f : ownFields()) list.push_back({f.name, f.type});
  return list;
}

void SrvData::setPropertysWithDictionary(const Json& dictionary) {
  if (!dictionary.is_object()) return;
  auto fill = [&](const Fields& fields) {
    for (const auto& f : fields) {
      // A field named "nid" reads the JSON key "id".
      const Json* value = foundation::member(dictionary, std::string(f.name) == "nid" ? "id" : f.name);
      // A missing or null value leaves the member as it was.
      if (value && !value->is_null()) f.store(*this, *value);
    }
  };
  fill(baseFields());
  fill(ownFields());
}

std::vector<std::string> SrvData::urlList(const Json& list) {
  std::vector<std::string> urls;
  if (!list.is_array()) return urls;
  for (const auto& entry : list) {
    // Stops at foundation::kMaxListEntries; entries that are not strings, or are empty, are
    // skipped.
    if (urls.size() == foundation::kMaxListEntries) break;
    if (entry.is_string() && !entry.get_ref<const std::string&>().empty()) urls.push_back(entry.get<std::string>());
  }
  return urls;
}
