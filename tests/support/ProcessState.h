#pragma once

namespace harness {

// Puts every process-wide piece of state a test can leave behind back to a
// fresh start: the application, its windows, keyboard, alerts and
// appearances; the run loop (its work dropped, the real clock back); the
// image loader's memory; the HTTP client's time-out; the kits; the request
// facade's login, favourites and read marks; the settings a reader fixture
// points elsewhere; the user defaults, read again from the current data
// root. Each test program runs all its tests in one process, so every
// fixture calls this at set-up and tear-down.
void resetProcessState();

}  // namespace harness
