/*
 * Keeps the one map search key that every search is made under.
 */
#include "platform/kits/MapSearchServices.h"

namespace kits {

// The private constructor leaves this static as the only instance, built on first use.
MapSearchServices& MapSearchServices::sharedServices() {
  static MapSearchServices services;
  return services;
}

}  // namespace kits
