#pragma once

// The owner of the tip-by-phone view, told when the reader closes it.
class disclosePhoneDelegate {
 public:
  virtual ~disclosePhoneDelegate() = default;
  virtual void dismissView() {}
};
