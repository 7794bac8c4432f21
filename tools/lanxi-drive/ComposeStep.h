#pragma once
#include <string>

// `push compose`: opens the compose screen as the tips tab's publish entry
// does: pushed on the selected tab with the bottom bar hidden when the
// reader has a nickname, else after the login screen's success. False with
// `error` set when there is no tab shell.
bool pushCompose(std::string& error);
