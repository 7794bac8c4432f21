#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/FrameRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"

using graphics::Color;
using graphics::Image;
using graphics::Rect;
using ui::View;

namespace {

std::shared_ptr<View> box(Rect frame, Color color) {
  auto v = std::make_shared<View>(frame);
  v->setBackgroundColor(color);
  return v;
}

// What a frame shows: a backdrop, a label's look and a moving opaque bar.
struct Look {
  Color backdrop;
  std::string text;
  double fontSize;
  Color ink;
  double labelWidth;
  double barY;
};

struct Scene {
  std::shared_ptr<View> root = box({0, 0, 160, 120}, Color::white());
  std::shared_ptr<ui::Label> label = std::make_shared<ui::Label>();
  std::shared_ptr<View> bar = box({}, Color{0.2, 0.4, 0.6, 1});

  Scene() {
    label->setNumberOfLines(0);
    root->addSubview(label);
    root->addSubview(bar);
  }
  void show(const Look& look) {
    root->setBackgroundColor(look.backdrop);
    label->setText(look.text);
    label->setFont(graphics::Font::systemFont(look.fontSize));
    label->setTextColor(look.ink);
    label->setFrame({8.25, 4.5, look.labelWidth, 70});
    bar->setFrame({0, look.barY, 160, 20.25});
  }
};

bool samePixels(const Image& a, const Image& b) {
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
  for (int y = 0; y < a.pixelHeight(); ++y) {
    if (std::memcmp(a.pixelData() + y * a.bytesPerRow(), b.pixelData() + y * b.bytesPerRow(), a.pixelWidth() * 4) != 0)
      return false;
  }
  return true;
}

}  // namespace

// Each frame is drawn over the last one's pixels with the label's kept
// layout; it must show what a new tree with the same look shows on a new
// picture: nothing stale of the text, its font, colour or width, nor of a
// backdrop that no longer covers the frame.
TEST_F(UiFixture, FramesDrawnOverTheLastOneShowWhatANewPictureShows) {
  const Color white = Color::white(), clear = Color::clear(), red{0.9, 0.1, 0.1, 1};
  const std::vector<Look> looks = {
      {white, "岚汐报事 a first line of news", 14, Color::black(), 140, 90},
      {white, "岚汐报事 another text altogether", 14, Color::black(), 140, 90},
      {white, "岚汐报事 another text altogether", 19, Color::black(), 140, 90},
      {white, "岚汐报事 another text altogether", 19, red, 140, 90},
      {white, "岚汐报事 another text altogether", 19, red, 70, 90},
      {clear, "岚汐报事 another text altogether", 19, red, 70, 60.5},
      {clear, "short", 12, Color::black(), 70, 10.75},
  };
  Scene live;
  ui::FrameRenderer renderer;
  for (std::size_t i = 0; i < looks.size(); ++i) {
    SCOPED_TRACE("look " + std::to_string(i));
    live.show(looks[i]);
    const Image& frame = renderer.render(*live.root, 2);
    Scene fresh;
    fresh.show(looks[i]);
    EXPECT_TRUE(samePixels(frame, ui::capture(*fresh.root, 2)));
  }
}

// Backgrounds under opaque views are not filled; where such a view stops
// part-way into a pixel, the pixel must still be covered whole.
TEST_F(UiFixture, ViewsCoveringOthersOnFractionsOfAPixelLeaveNoSeam) {
  for (const double scale : {1.0, 2.0, 3.0}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    auto root = box({0, 0, 50, 40}, Color::white());
    auto middle = box({0.3, 10.17, 49.4, 20.33}, Color::white());
    middle->addSubview(box({0, 0.25, 49.4, 10.1}, Color::white()));
    middle->addSubview(box({0, 10.35, 20.2, 9.98}, Color::white()));
    root->addSubview(middle);
    root->addSubview(box({0, 30.5, 50, 9.5}, Color::white()));
    const Image image = ui::capture(*root, scale);
    int seams = 0;
    for (int y = 0; y < image.pixelHeight(); ++y)
      for (int x = 0; x < image.pixelWidth(); ++x) seams += image.pixelAt(x, y) != Color::white();
    EXPECT_EQ(seams, 0);
  }
}
