/*
 * Paints a still picture of a pinyin keyboard. layout builds four rows of keys.
 * drawKeyboardPicture sizes letter keys so that ten of them and eleven gaps fill the width. It
 * then centres each row and draws every key as a shadow, a cap and a centred label.
 */
#include "platform/ui/KeyboardPicture.h"

#include <string>
#include <vector>

#include "platform/graphics/Font.h"

namespace ui {
namespace {

using graphics::Color;
using graphics::Rect;

struct Key {
  std::string label;
  double width;  // in letter-key widths
  bool dark = false;

  // A wide key also covers the gaps it spans.
  double capWidth(double keyWidth, double gap) const { return width * keyWidth + (width - 1) * gap; }
};

using Row = std::vector<Key>;

Row letters(const std::string& keys) {
  Row row;
  for (char key : keys) row.push_back({std::string(1, key), 1});
  return row;
}

std::vector<Row> layout() {
  Row third = letters("zxcvbnm");
  third.insert(third.begin(), {"⇧", 1.4, true});
  third.push_back({"⌫", 1.4, true});
  return {letters("qwertyuiop"), letters("asdfghjkl"), third,
          {{"123", 1.4, true}, {"中/英", 1.4, true}, {"空格", 4.8}, {"发送", 2.2, true}}};
}

}  // namespace

void drawKeyboardPicture(graphics::Canvas& canvas, const Rect& frame) {
  static const Color kBackground = Color::fromHex("d1d4da");
  static const Color kDarkKey = Color::fromHex("adb3bc");
  static const Color kShadow = Color::fromHex("898a8d");
  canvas.fillRect(frame, kBackground);
  const double gap = 6;
  // Ten keys and eleven gaps fill the width: a 390-wide frame gives (390 - 66) / 10 = 32.4 per
  // key.
  const double keyWidth = (frame.width() - 11 * gap) / 10;
  const std::vector<Row> rows = layout();
  // Vertical gaps are 1.5 times the horizontal ones, one above each row and one below the last:
  // four rows in a height of 216 give (216 - 45) / 4 = 42.75.
  const double rowHeight = (frame.height() - (rows.size() + 1) * gap * 1.5) / rows.size();
  const graphics::Font font = graphics::Font::systemFont(keyWidth > 32 ? 22 : 20);
  const graphics::Font small = graphics::Font::systemFont(15);
  double y = frame.y() + gap * 1.5;
  for (const Row& row : rows) {
    // Starting at -gap counts n - 1 gaps between n keys; the row is centred by this total width.
    double width = -gap;
    for (const Key& key : row) width += key.capWidth(keyWidth, gap) + gap;
    double x = frame.x() + (frame.width() - width) / 2;
    for (const Key& key : row) {
      const Rect cap{x, y, key.capWidth(keyWidth, gap), rowHeight};
      // The shadow is the same cap one point lower, drawn first so the cap covers all of it but
      // its bottom edge.
      canvas.fillRoundedRect({cap.x(), cap.y() + 1, cap.width(), cap.height()}, 5, kShadow);
      canvas.fillRoundedRect(cap, 5, key.dark ? kDarkKey : Color::white());
      // Single-byte labels, the letters, use the larger font; multi-byte labels such as the arrows
      // and the Chinese keys use 15 points.
      const graphics::Font& face = key.label.size() == 1 ? font : small;
      const double lineHeight = face.lineHeight();
      canvas.drawText(key.label, face, Color::black(),
                      {cap.x(), cap.y() + (cap.height() - lineHeight) / 2, cap.width(), lineHeight},
                      {graphics::TextAlignment::Center});
      x += cap.width() + gap;
    }
    y += rowHeight + gap * 1.5;
  }
}

}  // namespace ui
