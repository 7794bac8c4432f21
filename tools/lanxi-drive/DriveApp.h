#pragma once
#include <string>

// Starts what the driver drives: the app's own launch, which makes its
// windows, with the outside apps played by their stand-ins.
void startDriveApp();
// Lets go of what startDriveApp made.
void stopDriveApp();

// The driver's own steps, for what a script cannot reach by tapping yet:
//   show toast <title>
//   show alert <title>|<subtitle>|<button>,<button>
//   push comment-screen <count>   (a test screen with the comment bar and
//                                  the share panel, pushed on the selected tab)
// True when the command is one of these; `error` says why one failed.
bool driveAppStep(const std::string& command, const std::string& rest, std::string& error);
