#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace media {

// A clip's length in seconds: the container's, except for an MP3 without a
// Xing, Info or VBRI header, whose length FFmpeg would only guess from its
// bit rate; its frames are counted instead. Nothing for a file or bytes
// without media.
std::optional<double> durationOfFile(const std::string& path);
std::optional<double> durationOfBytes(std::shared_ptr<const std::string> bytes);

// The length of the clip at a "file://" or http/https URL, worked out off the
// main thread; the answer comes on the main loop, nothing when the clip
// cannot be read (a failed download, an answer above the size cap). May be
// called from any thread.
void loadDuration(const std::string& url, std::function<void(std::optional<double>)> answer);

// Larger answers are not clips: they are dropped unread.
inline constexpr std::size_t kMaxClipBytes = 8 * 1024 * 1024;

}  // namespace media
