#pragma once
#include <string>

// The driver's steps on the phone's media, standing in for what a reader
// does outside the app (filming, keeping photos, speaking):
//   camera feed <file>             the camera films this photo or movie next
//   library add <file> [<album>]   the photo library holds a copy of the file,
//                                  in the album (the camera roll without one)
//   mic feed <file>                the microphone hears this sound file (any
//                                  audio ffmpeg reads) from the next recording
//   movie <file | http(s) URL>     plays a video full screen, as a tip's video
// True when the command is one of these; `error` says why one failed.
bool mediaStep(const std::string& command, const std::string& rest, std::string& error);
// Lets go of the movie and the microphone feed.
void stopMediaSteps();
