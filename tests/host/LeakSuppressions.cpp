// The session bus library SDL uses keeps a connection block for the whole
// process and never frees it; sanitizer runs of the host tests would
// report it as ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
