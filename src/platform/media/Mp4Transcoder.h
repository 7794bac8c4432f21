#pragma once
#include <atomic>
#include <string>

namespace media {

enum class TranscodeOutcome { Finished, Failed, Cancelled };

// Whether the URL names a movie the transcode can take: one with a video
// track FFmpeg decodes (a sound file's cover picture is no movie).
bool canTranscodeToSmallMp4(const std::string& inputUrl);

// The small MP4 of the low-quality export: H.264 (libx264, Baseline,
// "veryfast", 128 kbit/s) fitted within 192×144 as stored, at most 15 frames
// a second; AAC-LC mono, 32 kbit/s at 22,050 Hz when the movie has sound.
// The pictures are not turned: the movie's display rotation goes with them,
// so a movie filmed upright comes out 144×192 as shown.
// The file is written at outputPath and removed again when the transcode
// fails or is cancelled (looked at between packets); `done` follows the
// share of the movie's length transcoded (0 to 1); reason says why it
// failed, in words fit for the log.
TranscodeOutcome transcodeToSmallMp4(const std::string& inputUrl, const std::string& outputPath,
                                     const std::atomic<bool>& cancelled, std::atomic<double>& done,
                                     std::string& reason);

}  // namespace media
