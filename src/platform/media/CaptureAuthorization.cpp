/*
 * Reads the camera permission setting, keeps only its letters in lower case and matches them
 * against three words; anything else, an unset value included, is authorized.
 */
#include "platform/media/CaptureAuthorization.h"

#include <cctype>
#include <string>

#include "platform/foundation/Settings.h"

namespace media {

AuthorizationStatus CaptureAuthorization::cameraStatus() {
  // Spelling aside: case, blanks, dashes and underscores do not count.
  std::string word;
  for (unsigned char c : foundation::setting("LANXI_CAMERA_PERMISSION", "authorized")) {
    if (std::isalpha(c)) word.push_back(static_cast<char>(std::tolower(c)));
  }
  if (word == "denied") return AuthorizationStatus::denied;
  if (word == "restricted") return AuthorizationStatus::restricted;
  if (word == "notdetermined") return AuthorizationStatus::notDetermined;
  // "Not_Determined" becomes "notdetermined"; "denied2" becomes "denied".
  return AuthorizationStatus::authorized;
}

}  // namespace media
