#pragma once

namespace media {

enum class AuthorizationStatus { notDetermined, restricted, denied, authorized };

// The reader's answer about the camera, as the device settings hold it:
// LANXI_CAMERA_PERMISSION "authorized" (also when unset), "denied",
// "restricted" or "not determined" ("not-determined", "notDetermined");
// any other value counts as authorized, as an unset one does.
class CaptureAuthorization {
 public:
  static AuthorizationStatus cameraStatus();
};

}  // namespace media
