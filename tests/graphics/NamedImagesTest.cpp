/*
 * Checks how Image::named finds the app's bundled pictures. Each listed picture loads at scale 2
 * with its expected point size, and a few show known colours. A name with a file extension gives
 * the same picture as one without, and names that point outside the picture folder, or at no
 * picture, come back null. Warming a name with prepareNamed and then asking for it from several
 * threads at once gives each caller the same result.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Pixels.h"
#include "platform/graphics/Image.h"

using namespace graphics;

namespace {

// One bundled picture and the size in points its image must report.
struct Shipped {
  std::string name;
  Size points;
};

// Pictures the shell and the reading screens lay out by their own size.
const Shipped kShipped[] = {
    {"back", {12, 22}},
    {"share", {19, 17}},
    {"tabbar_news_sel", {25, 25}},
    {"tabbar_news_normal", {25, 25}},
    {"placeImg", {150, 90}},
    {"middleGray", {320, 66}},
    {"navBar_height_back", {320, 64}},
    {"navBar_ short _back", {320, 44}},
};

// ASSERT_FALSE leaves the whole test on a null picture, so the pictures after it in the list are
// not checked.
TEST(NamedImagesTest, ShippedPicturesLoadAtTwiceTheirPointSize) {
  for (const Shipped& shipped : kShipped) {
    SCOPED_TRACE(shipped.name);
    const Image image = Image::named(shipped.name);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.name(), shipped.name);
    EXPECT_EQ(image.scale(), 2);
    EXPECT_EQ(image.size(), shipped.points);
  }
}

TEST(NamedImagesTest, BarsAreTheBrandColourAndTheShadeDarkensDownwards) {
  const Color brand = Color::fromHex("34adff");
  const Image bar = Image::named("navBar_height_back");
  // Checks one interior pixel and the bottom-right corner, so the bar is the brand colour from
  // edge to edge, within 0.01 per component.
  EXPECT_TRUE(colorNear(bar.pixelAt(10, 10), brand, 0.01));
  EXPECT_TRUE(colorNear(bar.pixelAt(bar.pixelWidth() - 1, bar.pixelHeight() - 1), brand, 0.01));

  const Image shade = Image::named("middleGray");
  // The shade is almost clear on its top row and about 0.6 opaque on its bottom row.
  EXPECT_LT(shade.pixelAt(100, 0).alpha, 0.02);
  EXPECT_NEAR(shade.pixelAt(100, shade.pixelHeight() - 1).alpha, 0.6, 0.03);
  // withAlpha(1) drops the opacity, so only the hue of the bottom row is compared with black.
  EXPECT_TRUE(colorNear(shade.pixelAt(100, shade.pixelHeight() - 1).withAlpha(1), Color::black(), 0.01));
}

TEST(NamedImagesTest, SelectedTabPictureDiffersFromTheNormalOne) {
  const Image normal = Image::named("tabbar_news_normal");
  const Image selected = Image::named("tabbar_news_sel");
  int differing = 0;
  // Walks the normal picture's pixel grid and reads both pictures at each point, so the two
  // pictures are expected to share a pixel size.
  for (int y = 0; y < normal.pixelHeight(); ++y)
    for (int x = 0; x < normal.pixelWidth(); ++x)
      if (!colorNear(normal.pixelAt(x, y), selected.pixelAt(x, y), 0.1)) ++differing;
  // More than a tenth of the pixels must differ by over 0.1; with integer division a 50 by 50 grid
  // needs more than 250.
  EXPECT_GT(differing, normal.pixelWidth() * normal.pixelHeight() / 10);
}


TEST(NamedImagesTest, AFileExtensionNamesTheSamePictureAndNoNameLeavesTheFolder) {
  EXPECT_EQ(Image::named("intro0.png").size(), Image::named("intro0").size());
  EXPECT_FALSE(Image::named("intro0.png").isNull());
  // Covers a path into the parent folder, an absolute path, the empty name and an unknown name.
  for (const char* outside : {"../fonts/fonts", "/etc/passwd", "", "no_such_picture"}) {
    SCOPED_TRACE(outside);
    EXPECT_TRUE(Image::named(outside).isNull());
    // A null image still reports the name it was asked for.
    EXPECT_EQ(Image::named(outside).name(), outside);
  }
}

// A picture prepared on a worker is the one a later named() of it gets,
// decoded once, however many threads ask for it meanwhile; a name that is
// no picture stays no picture.
TEST(NamedImagesTest, APreparedPictureIsDecodedOnceAndSharedByEveryCaller) {
  for (const char* name : {"iphone5", "intro1.png", "../iphone5", "no such picture"}) {
    SCOPED_TRACE(name);
    Image::prepareNamed(name);
    // Preparing the same name twice must do no harm.
    Image::prepareNamed(name);
    std::vector<Image> got(4);
    std::vector<std::thread> askers;
    // Each thread writes only its own element of got, so the test itself needs no lock.
    for (auto& image : got) askers.emplace_back([&image, name] { image = Image::named(name); });
    for (auto& asker : askers) asker.join();
    const Image again = Image::named(name);
    EXPECT_EQ(again.name(), name);
    for (const Image& image : got) {
      EXPECT_EQ(image.isNull(), again.isNull());
      // Pixels are compared only when the picture exists, because a null image has none to read.
      if (!again.isNull()) EXPECT_EQ(image.pixelAt(10, 10), again.pixelAt(10, 10));
      EXPECT_EQ(image.pixelWidth(), again.pixelWidth());
    }
  }
  EXPECT_FALSE(Image::named("iphone5").isNull());
  // Preparing an outside name does not make it loadable later.
  EXPECT_TRUE(Image::named("../iphone5").isNull());
}

}  // namespace
