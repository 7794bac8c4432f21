#pragma once
#include <string>

// Points the app's outside addresses (the portal API, the comment service,
// the splash feed, the outside services' stand-ins, the city services'
// pages) at one server that serves them all under one base, as the portal
// simulator does. Sets the LANXI_… settings, so it must run before anything
// reads them.
void usePortalAddress(std::string base);
