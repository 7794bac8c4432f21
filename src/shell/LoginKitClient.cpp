/*
 * Creates the configured account login kit client on first call, never frees it, and returns that
 * same client thereafter.
 */
#include "shell/LoginKitClient.h"

#include "platform/kits/VexoLoginKit.h"

kits::VexoLoginKit& loginKitClient() {
  static kits::VexoLoginKit* const client = [] {
    auto* kit = new kits::VexoLoginKit("1.3.5.0");
    kit->setFaceImageType(4);
    kit->setLogLevel(5);
    return kit;
  }();
  return *client;
}
