/*
 * Serves one camera photo, built on first use and then kept, under numbered addresses, so each
 * gallery entry gets an address of its own while every one returns the same bytes.
 */
#include "portal-sim/LargePhotos.h"

#include "portal-sim/Envelopes.h"
#include "portal-sim/PictureBombs.h"
#include "portal-sim/Routes.h"

namespace portalsim {

const std::string& largePhoto() {
  static const std::string photo = cameraJpeg(8);
  return photo;
}

std::string largePhotoAddress(int n) { return "{base}media/large/" + std::to_string(n) + ".jpg"; }

namespace routes {

Answer largeMedia(PortalStore&, const Call& call) {
  const std::string& name = call.captures.at(0);
  const auto dot = name.find('.');
  // Only a run of digits followed by ".jpg" is accepted: "7.jpg" passes, while ".jpg", "7",
  // "7a.jpg" and "7.jpg.x" all get not-found.
  if (dot == 0 || dot == std::string::npos || name.substr(dot) != ".jpg" ||
      name.find_first_not_of("0123456789") != dot) {
    return notFound();
  }
  return {200, largePhoto(), "image/jpeg"};
}

}  // namespace routes
}  // namespace portalsim
