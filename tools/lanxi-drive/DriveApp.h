#pragma once
#include <string>

// Starts what the driver drives: the app's own launch, which makes its
// windows, with the outside apps played by their stand-ins; as at the
// app's launch, the camera's copies an earlier run left go first. `portal`
// is the simulator's address for the `fail` step ("" when the driver has
// none).
void startDriveApp(std::string portal);
// Lets go of what startDriveApp made.
void stopDriveApp();

// The driver's steps on the app itself (see ScriptRunner.h for the
// reader's steps):
//   open <screen> [args]     a screen of the catalogue (ScreenCatalogue.h)
//   push <json>              a push payload, delivered as the push kit does
//   push compose             the compose screen, as the tips tab's publish
//                            entry opens it (ComposeStep.h)
//   url <url>                an incoming URL, opened through the application
//                            (fails when the app does not take it)
//   background | foreground  the app leaves for the background, comes back
//   fail <endpoint or pattern> <kind>[=<number>] [times] | fail reset
//                            the simulator's answers to that path, or to every
//                            path of the pattern ("{}" one piece), fail for the
//                            next requests: status[=code], retcode[=code],
//                            delay[=ms], malformed, emptylist, empty, hang, drop,
//                            nested, huge or trickle
//   show toast <title>
//   show alert <title>|<subtitle>|<button>,<button>
//   show sheet <title>|<destructive>|<other>|<cancel>   (an action sheet; an
//                            empty part leaves that button out)
//   show choices <button>,<button>,…                    (a button-list alert)
//   and the media steps of MediaSteps.h
// True when the command is one of these; `error` says why one failed.
bool driveAppStep(const std::string& command, const std::string& rest, std::string& error);
