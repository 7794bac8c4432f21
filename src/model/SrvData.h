#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

// Base of every record. Records hold the answer's values as text, lists of
// texts or records; screens share and change them through shared_ptr.
class SrvData {
 public:
  virtual ~SrvData() = default;

  std::string m_id;

  // The generic filler: a record learns its fields from its field table.
  struct Property {
    std::string propertyName;
    std::string propertyType;
  };
  // The direct base class's own fields (one level only) followed by this
  // class's own, in declaration order.
  std::vector<Property> getPropertyList();
  // Stores each field's value found in the dictionary (a field named "nid"
  // reads "id"); fields without a value keep theirs.
  void setPropertysWithDictionary(const foundation::Json& dictionary);
  template <class Record>
  static std::shared_ptr<Record> initWithMyDictionary(const foundation::Json& value) {
    if (!value.is_object()) return nullptr;
    auto record = std::make_shared<Record>();
    record->setPropertysWithDictionary(value);
    return record;
  }

 protected:
  // One entry per field a class itself declares: its name, its type text and
  // how a JSON value is stored into it.
  struct Field {
    const char* name;
    const char* type;
    void (*store)(SrvData& self, const foundation::Json& value);
  };
  // The fields of this class itself, and of its direct base class.
  virtual std::vector<Field> ownFields() const;
  virtual std::vector<Field> baseFields() const { return {}; }
};
