#include "model/SrvData.h"

using foundation::Json;

std::vector<SrvData::Field> SrvData::ownFields() const {
  return {{"m_id", "NSString", [](SrvData& self, const Json& v) {
             if (v.is_string()) self.m_id = v.get<std::string>();
           }}};
}

std::vector<SrvData::Property> SrvData::getPropertyList() {
  std::vector<Property> list;
  for (const auto& f : baseFields()) list.push_back({f.name, f.type});
  for (const auto& f : ownFields()) list.push_back({f.name, f.type});
  return list;
}

void SrvData::setPropertysWithDictionary(const Json& dictionary) {
  if (!dictionary.is_object()) return;
  auto fill = [&](const std::vector<Field>& fields) {
    for (const auto& f : fields) {
      std::string key = std::string(f.name) == "nid" ? "id" : f.name;
      auto it = dictionary.find(key);
      if (it != dictionary.end() && !it->is_null()) f.store(*this, *it);
    }
  };
  fill(baseFields());
  fill(ownFields());
}
