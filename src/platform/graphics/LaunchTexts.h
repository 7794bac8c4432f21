#pragma once
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Text.h"

// Internal to graphics: what a launch measured before its first frame, kept
// for the next launch. Not for use outside this folder.
namespace graphics::detail {

struct FaceMetrics {
  double ascent = 0;
  double descent = 0;

  friend bool operator==(const FaceMetrics&, const FaceMetrics&) = default;
};

// The text sizes and faces' metrics a launch measured before its first
// frame, read back by the next launch: its first frame then lays out without
// the text engine, whose start (loading and measuring the faces) takes
// longer than all the rest of that frame's work. What is read answers until
// the first frame is drawn; a file made by another build of the program,
// other text libraries or another font set is not read. Thread-safe.
class LaunchTexts {
 public:
  static LaunchTexts& shared();

  // Starts recording and answering from the file; `stamp` names the
  // program, libraries and font set (see currentStamp).
  void read(const std::string& path, const std::string& stamp);
  std::optional<Size> size(const AttributedText& text, Size constraint, const TextOptions& options);
  std::optional<FaceMetrics> metrics(const Font& font);
  void recordSize(const AttributedText& text, Size constraint, const TextOptions& options, Size size);
  void recordMetrics(const Font& font, FaceMetrics metrics);
  // Stops answering and recording. When this launch measured something the
  // file did not hold, the file is written again with what the launch
  // asked for, so it holds no sizes an older launch needed.
  void keep();

  // The program's file, the text libraries' versions, the app's font
  // configuration and the folders it reads faces from.
  static std::string currentStamp();

  struct MeasuredText {
    AttributedText text;
    Size constraint;
    TextOptions options;
    Size size;
    bool asked = false;  // by this launch
  };
  struct MeasuredFace {
    Font font;
    FaceMetrics metrics;
    bool asked = false;
  };
  struct Measures {
    std::vector<MeasuredText> texts;
    std::vector<MeasuredFace> faces;
  };
  // The file's measures: none when it is not the stamp's or not a file of
  // measures; an entry of another shape is left out.
  static Measures parse(std::string_view file, std::string_view stamp);
  static std::string serialize(const Measures& measures, std::string_view stamp);

  // A face as the file names it.
  static Font fontOf(std::string family, double pointSize, bool bold, bool italic) {
    return Font(std::move(family), pointSize, bold, italic);
  }

 private:
  std::mutex mutex_;
  std::atomic<bool> open_ = false;
  bool measuredNew_ = false;
  std::string path_;
  std::string stamp_;
  Measures measures_;
};

}  // namespace graphics::detail
