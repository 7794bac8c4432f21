#pragma once
#include <string>

#include "platform/foundation/Json.h"

// The portal's version answer: the version it offers ("ios_version"."value")
// and what is new in it ("desc"), "" when it sent none.
struct VersionAnswer {
  float server = 0;
  std::string desc;

  static VersionAnswer read(const foundation::Json& json);
  // A version as the portal sends it (a number or text) read as a 32-bit
  // float; text without a leading number, and anything else, reads 0.
  static float number(const foundation::Json* value);
};
