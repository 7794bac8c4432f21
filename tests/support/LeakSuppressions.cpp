// Libraries that keep process-wide state and never free it; sanitizer runs
// would report it as ours. The session bus library SDL uses keeps a
// connection block; fontconfig keeps its configuration and pattern caches,
// which it sometimes leaves unreachable when several threads first load it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libfontconfig.so\n";
}
