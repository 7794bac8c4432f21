/*
 * Field table of the reader's profile, and its sex as a word.
 */
#include "model/SrvUserData.h"

// Only "1" and "2" map to a word; any other value, the empty text included, gives 未知.
std::string SrvUserData::sexStr() const {
  if (sex == "1") return "男";
  if (sex == "2") return "女";
  return "未知";
}

const SrvData::Fields& SrvUserData::ownFields() const {
  static const Fields fields = {
      text("vexoNum", &SrvUserData::vexoNum),
      text("vexonickName", &SrvUserData::vexonickName),
      text("cardId", &SrvUserData::cardId),
      text("address", &SrvUserData::address),
      text("sex", &SrvUserData::sex),
      text("phone", &SrvUserData::phone),
      text("name", &SrvUserData::name),
  };
  return fields;
}
