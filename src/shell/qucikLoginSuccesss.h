#pragma once
#include <string>

// The receiver of the account login kit's return URL, which the
// application's open-URL router hands on while a login screen claims it.
class qucikLoginSuccesss {
 public:
  virtual ~qucikLoginSuccesss() = default;
  // True when the URL was accepted.
  virtual bool quickLoginSuccessWithUrl(const std::string& url, const std::string& sourceApplication) = 0;
};
