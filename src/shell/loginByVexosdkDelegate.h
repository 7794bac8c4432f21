#pragma once

// The screen that asked for a login carries on here, on the main thread,
// once the login screen has gone.
class loginByVexosdkDelegate {
 public:
  virtual ~loginByVexosdkDelegate() = default;
  virtual void loginSuccess() = 0;
};
