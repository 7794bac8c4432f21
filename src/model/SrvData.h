#pragma once
#include <functional>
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
  std::vector<Property> getPropertyList() const;
  // Stores each field's value found in the dictionary (a field named "nid"
  // reads "id"); fields without a usable value keep theirs.
  void setPropertysWithDictionary(const foundation::Json& dictionary);
  template <class Record>
  static std::shared_ptr<Record> initWithMyDictionary(const foundation::Json& value) {
    if (!value.is_object()) return nullptr;
    auto record = std::make_shared<Record>();
    record->setPropertysWithDictionary(value);
    return record;
  }

  // The texts of a JSON list that stand for URLs: only non-empty texts are
  // kept, so a list of addresses never holds a blank or a stray number, and
  // no more than foundation::kMaxListEntries of them.
  static std::vector<std::string> urlList(const foundation::Json& list);

 protected:
  // One entry per field a class itself declares: its name, its type text and
  // how a JSON value is stored into it.
  struct Field {
    const char* name;
    const char* type;
    std::function<void(SrvData& self, const foundation::Json& value)> store;
  };
  using Fields = std::vector<Field>;
  // The fields this class itself declares.
  virtual const Fields& ownFields() const;
  // The own fields of the direct base class. A record that derives from
  // SrvData gets SrvData's own fields; a deeper one overrides this.
  virtual const Fields& baseFields() const;

  // Field-table entries. A text field takes a text, or an integer as its
  // decimal text; a text list takes the non-empty texts of a list; a record
  // field takes an object, filled by the record's own table; a JSON list
  // keeps the entries of a list unchanged.
  template <class Record>
  static Field text(const char* name, std::string Record::*member) {
    return {name, "NSString", [member](SrvData& self, const foundation::Json& v) {
              if (v.is_string() || v.is_number_integer())
                static_cast<Record&>(self).*member = foundation::textOrNumberText(v);
            }};
  }
  template <class Record>
  static Field texts(const char* name, std::vector<std::string> Record::*member) {
    return {name, "NSArray", [member](SrvData& self, const foundation::Json& v) {
              if (v.is_array()) static_cast<Record&>(self).*member = urlList(v);
            }};
  }
  template <class Record, class Item>
  static Field record(const char* name, const char* type, std::shared_ptr<Item> Record::*member) {
    return {name, type, [member](SrvData& self, const foundation::Json& v) {
              if (auto item = initWithMyDictionary<Item>(v))
                static_cast<Record&>(self).*member = std::move(item);
            }};
  }
  template <class Record, class Item>
  static Field records(const char* name, std::vector<std::shared_ptr<Item>> Record::*member) {
    return {name, "NSArray", [member](SrvData& self, const foundation::Json& v) {
              if (!v.is_array()) return;
              std::vector<std::shared_ptr<Item>> list;
              for (const auto& entry : v)
                if (auto item = initWithMyDictionary<Item>(entry)) list.push_back(std::move(item));
              static_cast<Record&>(self).*member = std::move(list);
            }};
  }
  template <class Record>
  static Field jsonList(const char* name, std::vector<foundation::Json> Record::*member) {
    return {name, "NSArray", [member](SrvData& self, const foundation::Json& v) {
              if (v.is_array()) static_cast<Record&>(self).*member = v.get<std::vector<foundation::Json>>();
            }};
  }
};
