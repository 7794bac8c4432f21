#pragma once
#include <string>

namespace media {

// Writes the movie's first seconds at outputPath, its packets copied as
// they are (no picture or sound is encoded again): each picture and sound
// track ends before its first packet that starts at or past that time,
// counted from the movie's start, so what is kept decodes whole. The
// container is the one the output path's extension names; the pictures
// keep their rotation. False when the movie cannot be read or the file
// cannot be written; the caller removes what was written.
bool copyMovieStart(const std::string& moviePath, const std::string& outputPath, double seconds);

}  // namespace media
