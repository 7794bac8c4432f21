/*
 * Builds the table of named pictures for the draw-images tool; each entry pairs a name and a size
 * in points with a Draw closure that paints into a Painter. The small helpers return closures that
 * place their shapes relative to p.bounds(), so one helper serves any entry size. layers runs
 * several closures in order, and later ones paint over earlier ones. catalogue builds the table
 * once, as a function-local static, and returns it by reference. Colours come from fixed hex
 * values, and shapes from the glyphs in Glyphs.h.
 */
#include "Catalogue.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "Glyphs.h"

using graphics::Color;
using graphics::Font;
using graphics::Rect;

namespace {

using Draw = std::function<void(Painter&)>;

// Alpha defaults to opaque.
Color hex(const char* rgb, double alpha = 1) { return Color::fromHex(rgb, alpha); }

const Color kBrand = hex("34adff");
const Color kWhite = Color::white();
const Color kInk = hex("222222");
const Color kGrey = hex("8a8a8a");
const Color kGreen = hex("2ec27e");
const Color kOrange = hex("ff9f1c");
const Color kCoral = hex("ff6b4a");
const Color kRed = hex("fb5555");
const Color kGold = hex("ffc53d");
const Color kViolet = hex("8e6cef");

Rect inset(const Rect& r, double fraction) {
  const double d = std::min(r.width(), r.height()) * fraction;
  return {r.x() + d, r.y() + d, r.width() - 2 * d, r.height() - 2 * d};
}

// The largest square centred in r: a 46x92 rect gives a 46-point square starting 23 down.
Rect centredSquare(const Rect& r) {
  const double side = std::min(r.width(), r.height());
  return {r.midX() - side / 2, r.midY() - side / 2, side, side};
}

// The list is copied into a captured vector because its backing array ends with this call; parts
// then run in list order.
Draw layers(std::initializer_list<Draw> parts) {
  return [all = std::vector<Draw>(parts)](Painter& p) {
    for (const Draw& part : all) part(p);
  };
}

Draw fill(Color color) {
  return [=](Painter& p) { p.fillRect(p.bounds(), color); };
}

// margin is a fraction passed through inset: 0.22 on a 44-point box leaves about 9.7 points on
// each side. solid is passed straight to the painter's glyph.
Draw mark(Glyph glyph, Color color, bool solid = true, double margin = 0) {
  return [=](Painter& p) { p.glyph(glyph, inset(p.bounds(), margin), color, solid); };
}

// The disc fills the centred square, shrunk by margin.
Draw disc(Color color, double margin = 0) {
  return [=](Painter& p) { p.fillDisc(inset(centredSquare(p.bounds()), margin), color); };
}

// A round badge: a white glyph on a coloured disc.
Draw badge(Glyph glyph, Color color, double margin = 0.24) {
  return layers({disc(color), mark(glyph, kWhite, true, margin)});
}

// radius is in points, not a fraction of the size.
Draw tile(Color color, double radius) {
  return [=](Painter& p) { p.fillRoundedRect(p.bounds(), radius, color); };
}

// An empty where means the whole bounds.
Draw words(const char* text, const Font& font, Color color, Rect where = {}) {
  return [=](Painter& p) { p.text(text, where.isEmpty() ? p.bounds() : where, font, color); };
}

// A square of colour with a white character, for the service rows.
Draw letterTile(const char* text, Color color) {
  // A corner radius of 9 on the 40-point tiles.
  return layers({tile(color, 9), words(text, Font::boldSystemFont(20), kWhite)});
}

Draw shade() {
  // A gradient from clear to black at 0.6 alpha across the height.
  return [](Painter& p) { p.verticalGradient(p.bounds(), Color::clear(), Color::black().withAlpha(0.6)); };
}

// The launch picture for one screen class: the brand colour, the mark and
// the name in the upper middle.
Draw splash() {
  return [](Painter& p) {
    const Rect b = p.bounds();
    p.fillRect(b, kBrand);
    // The mark block starts 30% down. The 60-point glyph sits 18 into the 96-point disc, (96 − 60)
    // / 2, which centres it. The name comes 120 below the disc's top and the tagline 48 below the
    // name.
    const double y = b.height() * 0.3;
    p.fillDisc({b.midX() - 48, y, 96, 96}, kWhite.withAlpha(0.2));
    p.glyph(glyphs::megaphone, {b.midX() - 30, y + 18, 60, 60}, kWhite);
    p.text("岚汐报事", {0, y + 120, b.width(), 44}, Font::boldSystemFont(32), kWhite);
    p.text("本地新闻 · 随手报料", {0, y + 168, b.width(), 24}, Font::systemFont(15), kWhite.withAlpha(0.85));
  };
}

// One page of the first-run guide: a big mark, a title and a line.
Draw guide(Glyph glyph, Color color, const char* title, const char* line) {
  return [=](Painter& p) {
    const Rect b = p.bounds();
    p.fillRect(b, hex("f4faff"));
    // Fixed positions laid out for the 320x568 guide pages.
    p.fillDisc({b.midX() - 80, 130, 160, 160}, color);
    // 164 is 130 plus (160 − 92) / 2, which centres the glyph in the disc.
    p.glyph(glyph, {b.midX() - 46, 164, 92, 92}, kWhite);
    p.text(title, {0, 330, b.width(), 36}, Font::boldSystemFont(26), kInk);
    p.text(line, {30, 378, b.width() - 60, 44}, Font::systemFont(15), hex("777777"));
  };
}

// The voice clip chip's background, repeated as a pattern.
Draw stripes() {
  return [](Painter& p) {
    const Rect b = p.bounds();
    p.fillRect(b, kBrand);
    // A single diagonal from bottom left to top right; repeated 8x8 tiles join it into stripes.
    p.polyline({{0, b.height()}, {b.width(), 0}}, 1.5, kWhite.withAlpha(0.14));
  };
}

// The recorder's level strip: bars rising from green through yellow to red.
Draw levels() {
  return [](Painter& p) {
    const Rect b = p.bounds();
    const int bars = 18;
    // Each of the 18 bars gets one slot of width, drawn 2 points narrower to leave a gap.
    const double step = b.width() / bars;
    for (int i = 0; i < bars; ++i) {
      // t runs from 0 at the first bar to 1 at the last.
      const double t = static_cast<double>(i) / (bars - 1);
      // Bar heights range from 35% to the full height, following |sin(0.7 i)|.
      const double h = b.height() * (0.35 + 0.65 * std::abs(std::sin(i * 0.7)));
      // In the first half, red rises from 0.18 to 0.98 at t = 0.5. In the second half, green falls
      // from 0.76 to 0.21 at t = 1.
      const Color c = t < 0.5 ? Color{0.18 + 1.6 * t, 0.76, 0.3, 1} : Color{0.98, 0.76 - 1.1 * (t - 0.5), 0.3, 1};
      p.fillRoundedRect({i * step + 1, b.maxY() - h, step - 2, h}, 1.5, c);
    }
  };
}

Draw banner() {
  return [](Painter& p) {
    const Rect b = p.bounds();
    p.fillRect(b, kBrand);
    // Ten widths used in turn.
    const double widths[] = {30, 22, 40, 26, 34, 20, 44, 28, 36, 24};
    double x = 0;
    // The increment adds the width of the bar just drawn before moving i on. The loop stops once x
    // reaches the width, so the last bar may reach past the right edge.
    for (int i = 0; x < b.width(); x += widths[i % 10], ++i)
      p.fillRect({x, b.maxY() - 30 - (i * 37 % 50), widths[i % 10] - 4, 80}, kWhite.withAlpha(0.16));
    p.text("民生服务", {0, 34, b.width(), 40}, Font::boldSystemFont(28), kWhite);
    p.text("政务大厅 · 民生生活", {0, 80, b.width(), 22}, Font::systemFont(14), kWhite.withAlpha(0.9));
  };
}

Draw aboutLogo() {
  return [](Painter& p) {
    // Fixed coordinates sized for the 196x46 entry.
    p.fillRoundedRect({0, 0, 46, 46}, 10, kBrand);
    p.glyph(glyphs::megaphone, {9, 9, 28, 28}, kWhite);
    p.text("岚汐报事", {56, 0, 140, 46}, Font::boldSystemFont(28), kBrand, graphics::TextAlignment::Left);
  };
}

Draw outlinedButton(const char* title) {
  return [=](Painter& p) {
    const Rect b = p.bounds();
    // The button is inset 20 across and 8 down: on 300x57 that gives 260x41.
    const Rect button{b.x() + 20, b.y() + 8, b.width() - 40, b.height() - 16};
    p.strokeRoundedRect(button, 8, 1.5, kBrand);
    p.text(title, button, Font::systemFont(17), kBrand);
  };
}

Draw backChevron() {
  return [](Painter& p) { p.polyline({{10, 2}, {2, 11}, {10, 20}}, 2.5, kWhite); };
}

Draw roundedGlow() {
  return [](Painter& p) { p.fillRoundedRect(inset(p.bounds(), 0.1), 6, kWhite.withAlpha(0.25)); };
}

Draw placeholderFrame(Color line) {
  return [=](Painter& p) { p.strokeRoundedRect(inset(p.bounds(), 0.02), 6, 1.5, line, 4); };
}

// A grid tile whose file gives no picture: a crossed-out picture and the
// words saying so.
Draw brokenPicture() {
  return [](Painter& p) {
    const Rect b = p.bounds();
    p.fillRect(b, hex("e9edf0"));
    const Rect icon{b.midX() - 20, b.height() * 0.2, 40, 40};
    p.glyph(glyphs::picture, icon, hex("a9b3bb"), false);
    // A wide stroke in the background colour goes down first, so the thin red slash drawn over it
    // is parted from the glyph's lines.
    p.polyline({{icon.x() - 2, icon.maxY() + 2}, {icon.maxX() + 2, icon.y() - 2}}, 5, hex("e9edf0"));
    p.polyline({{icon.x() - 2, icon.maxY() + 2}, {icon.maxX() + 2, icon.y() - 2}}, 2, kRed);
    p.text("无法读取", {0, icon.maxY() + 8, b.width(), 20}, Font::systemFont(13), hex("6f7a83"));
  };
}

Draw ring(Color color, double width) {
  // A 4% inset keeps the stroke inside the bounds.
  return [=](Painter& p) { p.strokeDisc(inset(p.bounds(), 0.04), width, color); };
}

}  // namespace

const std::vector<Picture>& catalogue() {
  // Sizes follow the frames the screens give the pictures: a button's room
  // less its image insets, a cell's icon frame, a full screen's points.
  static const std::vector<Picture> pictures = {
      // Navigation and shell.
      {"back", {12, 22}, backChevron()},
      {"share", {19, 17}, mark(glyphs::shareOut, hex("666666"))},
      {"title_left_btn", {44, 44}, mark(glyphs::chevronLeft, kWhite, true, 0.22)},
      {"title_left_btn_sel", {44, 44}, layers({roundedGlow(), mark(glyphs::chevronLeft, kWhite, true, 0.22)})},
      {"navBar_height_back", {320, 64}, fill(kBrand)},
      {"navBar_ short _back", {320, 44}, fill(kBrand)},
      {"tabbar_disclose_normal", {25, 25}, mark(glyphs::megaphone, kWhite, false)},
      {"tabbar_disclose_sel", {25, 25}, mark(glyphs::megaphone, kInk)},
      {"tabbar_news_normal", {25, 25}, mark(glyphs::newspaper, kWhite, false)},
      {"tabbar_news_sel", {25, 25}, mark(glyphs::newspaper, kInk)},
      {"tabbar_my_normal", {25, 25}, mark(glyphs::person, kWhite, false)},
      {"tabbar_my_sel", {25, 25}, mark(glyphs::person, kInk)},
      {"120", {60, 60}, layers({tile(kBrand, 13), mark(glyphs::megaphone, kWhite, true, 0.2)})},
      // Splash, guide and login.
      {"iphone4", {320, 480}, splash()},
      {"iphone5", {320, 568}, splash()},
      {"iphone6", {375, 667}, splash()},
      {"iphone6p", {414, 736}, splash()},
      {"intro0", {320, 568}, guide(glyphs::megaphone, kBrand, "随手报料", "身边的新鲜事，拍下来、说出来")},
      {"intro1", {320, 568}, guide(glyphs::newspaper, kCoral, "本地新闻", "城市要闻、专题与图集，一手掌握")},
      {"intro2", {320, 568}, guide(glyphs::person, kGreen, "我的空间", "收藏、评论与报料进度，向左滑动开始")},
      {"skipBtn", {100, 35}, layers({fill(Color::black().withAlpha(0.45)), words("跳过", Font::systemFont(15), kWhite)})},
      {"person", {95, 95}, layers({disc(hex("e8f4fd")), mark(glyphs::person, hex("8cc8f2"), true, 0.2)})},
      {"whiteVexo", {26, 26}, mark(glyphs::bubble, kWhite)},
      // Reading screens: favourite, placeholders, shades, toasts.
      {"favorite", {26, 26}, mark(glyphs::star, kWhite, false, 0.04)},
      {"favorited", {26, 26}, mark(glyphs::star, kGold, true, 0.04)},
      {"favorited_icon", {32, 32}, mark(glyphs::star, kWhite)},
      {"placeImg", {150, 90}, layers({fill(hex("e9edf0")), mark(glyphs::picture, hex("c3ccd3"), true, 0.28)})},
      {"middleGray", {320, 66}, shade()},
      {"vodioIcon", {293, 219}, layers({fill(hex("2b2b2b")), disc(kWhite.withAlpha(0.85), 0.36), mark(glyphs::play, hex("2b2b2b"), true, 0.42)})},
      // Share panel.
      {"share_murmel", {34, 34}, badge(glyphs::bubble, kGreen)},
      {"share_murmelarea", {34, 34}, badge(glyphs::lens, kOrange)},
      {"share_vexo", {34, 34}, badge(glyphs::star, kGold)},
      {"share_saveImg", {34, 34}, badge(glyphs::person, kBrand)},
      {"share_sina", {34, 34}, badge(glyphs::broadcast, hex("e64545"))},
      // Tips tab and tip rows.
      {"active", {54, 54}, badge(glyphs::gift, kCoral, 0.26)},
      {"disclose", {45, 45}, badge(glyphs::megaphone, kBrand)},
      {"publish_disclose", {45, 45}, badge(glyphs::pencil, kOrange)},
      {"phone_disclose", {45, 45}, badge(glyphs::phone, kGreen)},
      {"my_disclose", {45, 45}, badge(glyphs::list, kViolet)},
      {"phoneIcon", {27, 27}, badge(glyphs::phone, kGreen)},
      {"audio_icon", {17, 17}, badge(glyphs::speaker3, kBrand, 0.2)},
      {"disclose_solved", {19, 18}, badge(glyphs::check, kGreen, 0.1)},
      {"disclose_unsolved", {19, 18}, badge(glyphs::clock, kOrange, 0.14)},
      {"speaker", {23, 23}, mark(glyphs::speaker3, kWhite)},
      {"speaker_animate_1", {23, 23}, mark(glyphs::speaker1, kWhite)},
      {"speaker_animate_2", {23, 23}, mark(glyphs::speaker2, kWhite)},
      {"speaker_animate_3", {23, 23}, mark(glyphs::speaker3, kWhite)},
      // Compose screen: toolbar, attachments, voice clip, recorder, map.
      {"address_icon_blue", {11, 15}, mark(glyphs::pin, kBrand)},
      {"image_btn_normal", {30, 30}, mark(glyphs::picture, kGrey, false)},
      {"image_btn_selected", {30, 30}, mark(glyphs::picture, kBrand)},
      {"video_btn_normal", {30, 30}, mark(glyphs::videoCamera, kGrey, false)},
      {"video_btn_selected", {30, 30}, mark(glyphs::videoCamera, kBrand)},
      {"audio_btn_normal", {30, 30}, mark(glyphs::microphone, kGrey, false)},
      {"audio_btn_selected", {30, 30}, mark(glyphs::microphone, kBrand)},
      {"media_add_btn", {65, 65}, layers({placeholderFrame(hex("c8c8c8")), mark(glyphs::plus, hex("c8c8c8"), true, 0.26)})},
      {"deleteImg", {26, 26}, layers({disc(Color::black().withAlpha(0.55), 0.1), mark(glyphs::cross, kWhite, true, 0.22)})},
      {"delete_icon", {18, 18}, badge(glyphs::cross, kRed, 0.16)},
      {"recordBG", {8, 8}, stripes()},
      {"playRecord", {18, 18}, mark(glyphs::speaker3, kWhite)},
      {"record", {200, 200}, layers({disc(kBrand), disc(kWhite.withAlpha(0.18), 0.08), mark(glyphs::microphone, kWhite, true, 0.3)})},
      {"recording", {200, 200}, layers({disc(kRed), disc(kWhite.withAlpha(0.18), 0.08), mark(glyphs::microphone, kWhite, true, 0.3)})},
      {"recordcolors", {180, 15}, levels()},
      {"recordfinish", {90, 90}, badge(glyphs::check, kGreen, 0.22)},
      {"markpoint_center", {46, 92}, [](Painter& p) { p.glyph(glyphs::pin, {0, 0, 46, 47}, kRed); }},
      {"poi_mylocation_icon", {20, 20}, layers({disc(kWhite), disc(kBrand, 0.2)})},
      // Album picker.
      {"asset_checked", {24, 24}, layers({badge(glyphs::check, kBrand, 0.14), ring(kWhite, 1.5)})},
      {"asset_unchecked", {24, 24}, layers({disc(Color::black().withAlpha(0.2)), ring(kWhite, 1.5)})},
      {"asset_video_badge", {36, 36}, layers({disc(Color::black().withAlpha(0.5)), mark(glyphs::play, kWhite, true, 0.2)})},
      {"asset_placeholder", {102, 102}, layers({fill(hex("e9edf0")), mark(glyphs::picture, hex("c3ccd3"), true, 0.32)})},
      {"asset_broken", {102, 102}, brokenPicture()},
      // City services.
      {"blbanner", {320, 150}, banner()},
      {"ico00", {40, 40}, letterTile("车", hex("2e86de"))},
      {"ico01", {40, 40}, letterTile("限", kCoral)},
      {"ico02", {40, 40}, letterTile("考", kViolet)},
      {"ico10", {40, 40}, letterTile("公", kGreen)},
      {"ico11", {40, 40}, letterTile("天", kOrange)},
      {"ico12", {40, 40}, letterTile("环", hex("20bf6b"))},
      // Me tab, settings, about, empty lists.
      {"me00", {19, 19}, mark(glyphs::person, kBrand)},
      {"me01", {19, 19}, mark(glyphs::bubble, kGreen)},
      {"me02", {19, 19}, mark(glyphs::star, kGold)},
      {"me03", {19, 19}, mark(glyphs::megaphone, kCoral)},
      {"me04", {19, 19}, mark(glyphs::pencil, kViolet)},
      {"me10", {19, 19}, mark(glyphs::gear, kGrey)},
      {"setting00", {19, 19}, words("A", Font::boldSystemFont(18), kBrand)},
      {"setting01", {19, 19}, mark(glyphs::trash, kCoral)},
      {"setting10", {19, 19}, mark(glyphs::star, kGold)},
      {"setting11", {19, 19}, mark(glyphs::bubble, kGreen)},
      {"setting12", {19, 19}, layers({disc(kBrand), words("i", Font::boldSystemFont(14), kWhite)})},
      {"about_logo", {196, 46}, aboutLogo()},
      {"aboutManagermentRule", {300, 57}, outlinedButton("管理规定")},
      {"aboutBottom", {290, 29}, words("岚汐报事 · 本地新闻与报料", Font::systemFont(13), hex("999999"))},
      {"noComment", {120, 120}, layers({disc(hex("dcdcdc")), mark(glyphs::bubble, kWhite, true, 0.26)})},
      {"noFavorite", {120, 120}, layers({disc(hex("dcdcdc")), mark(glyphs::star, kWhite, true, 0.26)})},
  };
  // The static is built on the first call only, so every caller gets the same table for the life
  // of the program.
  return pictures;
}
