#pragma once
#include <string>

#include "model/SrvData.h"

// The logged-in reader's profile.
class SrvUserData : public SrvData {
 public:
  std::string vexoNum;
  std::string vexonickName;
  std::string cardId;
  std::string address;
  std::string sex;
  std::string phone;
  std::string name;

  // The sex as a word, computed from `sex` at each read.
  std::string sexStr() const;

 protected:
  const Fields& ownFields() const override;
};
