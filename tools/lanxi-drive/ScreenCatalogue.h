#pragma once
#include <string>
#include <vector>

// Every screen a script can open by name, with the words it takes after
// the name. Each screen the app gains adds one line to the catalogue.
struct CatalogueScreen {
  const char* name;
  const char* arguments;  // as the README shows them: "<id>", "" for none
  const char* what;
};
const std::vector<CatalogueScreen>& screenCatalogue();

// `open <name> [arguments]`: builds the screen and brings it up the way the
// app does (a pushed screen on the selected tab's stack, a presented one
// over the shell, a tab root by selecting its tab). False with `error` set
// when the name is unknown, the arguments do not fit or there is no shell.
bool openScreen(const std::string& line, std::string& error);
