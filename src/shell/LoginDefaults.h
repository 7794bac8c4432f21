#pragma once

// The saved login: MemFacade's login fields kept in the standard user
// defaults across launches, except the login key, which lives in the
// secret store (the defaults' "vexosKey" stays empty). The secret store also
// keeps the account's fields, written with the key in one write before the
// defaults: that record is the login, the defaults a copy that a launch
// mends from it, so a kill at any point never leaves one reader's key with
// another's account. Main thread only.
class LoginDefaults {
 public:
  static constexpr const char* kUin = "vexoUin";
  static constexpr const char* kNum = "vexoNum";
  static constexpr const char* kUrl = "vexoUrl";
  static constexpr const char* kNickName = "vexonickName";
  static constexpr const char* kKey = "vexosKey";
  static constexpr const char* kOldNumber = "old_vexoNumber";
  // The login key's name in the secret store.
  static constexpr const char* kSecretKeyName = "vexosKey";
  // The account's record in the secret store: the four fields under their
  // defaults' keys, or, while a logout is under way, the old number alone.
  static constexpr const char* kSecretLoginName = "vexoLogin";

  // After a login: the five login fields, written to disk at once.
  static void saveLogin();
  // The reader logs out: the account is remembered as the old number, the
  // five fields and keys are emptied and the key leaves the secret store.
  static void saveLogout();
  // At launch: the six keys (and the key from the secret store) into
  // MemFacade, after the defaults follow the record or finish a logout. A
  // key that an older version left in clear text moves into the secret
  // store; a key without an account is dropped.
  static void restore();
};
