#pragma once
#include <string>

// The app's own page in the store (setting LANXI_STORE_URL): the update
// offer and the settings' rating both open it.
std::string storeLink();
