/*
 * Keeps the one API key that every map is drawn under.
 */
#include "platform/kits/MapServices.h"

namespace kits {

// The private constructor leaves this static as the only instance, built on first use.
MapServices& MapServices::sharedServices() {
  static MapServices services;
  return services;
}

}  // namespace kits
