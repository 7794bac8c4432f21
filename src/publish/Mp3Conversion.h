#pragma once
#include <atomic>
#include <string>

// Turns a recording (the recorder's 4096-byte header, then interleaved
// 16-bit stereo frames at 8 kHz) into a mono VBR MP3 of its left channel,
// with the tag in its first frame that tells a player the clip's length.
// It streams, one buffer in and one out whatever the clip's length, and runs
// on the caller's thread, which is never the main loop's: an hour of speech
// takes seconds. It gives up between reads once `cancelled` is set, and
// keeps `done` at the share of the recording read so far (0 to 1).
// Returns why it failed, in words for the log, or nothing; what it wrote
// of a failed MP3 stays for the caller to remove.
std::string convertRecordingToMp3(const std::string& recordingPath, const std::string& mp3Path,
                                  const std::atomic<bool>& cancelled, std::atomic<double>& done);
