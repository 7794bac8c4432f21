#pragma once
#include <string>
#include <string_view>
#include <utility>

namespace graphics {
namespace detail {
class LaunchTexts;
}

// A face and a size in points. The faces come from the app's pinned font
// set (resources/fonts/fonts.conf), so metrics are the same everywhere.
class Font {
 public:
  Font() = default;  // the system font at the platform's default size

  static Font systemFont(double pointSize);
  static Font boldSystemFont(double pointSize);
  // A PostScript-style name such as "ArialMT" or "Arial-BoldMT": the family
  // before the dash (less a trailing "MT"), bold or italic by the style
  // after it. A family we do not have falls back to the system face.
  static Font named(std::string_view name, double pointSize);
  // A font as another one describes itself (its family, size and style),
  // to make the same font again.
  static Font described(std::string family, double pointSize, bool bold, bool italic) {
    return Font(std::move(family), pointSize, bold, italic);
  }

  static constexpr double kDefaultSize = 17;

  const std::string& family() const { return family_; }
  double pointSize() const { return pointSize_; }
  bool isBold() const { return bold_; }
  bool isItalic() const { return italic_; }
  Font withSize(double pointSize) const;

  // The height of one line of text in this font (ascent plus descent).
  double lineHeight() const;
  double ascender() const;
  double descender() const;  // positive, below the baseline

  friend bool operator==(const Font&, const Font&) = default;

 private:
  friend class detail::LaunchTexts;
  Font(std::string family, double size, bool bold, bool italic)
      : family_(std::move(family)), pointSize_(size), bold_(bold), italic_(italic) {}

  std::string family_ = "sans-serif";
  double pointSize_ = kDefaultSize;
  bool bold_ = false;
  bool italic_ = false;
};

}  // namespace graphics
