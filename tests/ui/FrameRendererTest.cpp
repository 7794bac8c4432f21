#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/FrameRenderer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

using graphics::Color;
using graphics::Image;
using graphics::Rect;
using ui::View;

namespace {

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

// A list under a translucent bar: rows of text and a picture, and a strip
// that scrolls sideways as the list's header; above the list, a row of
// tabs that scrolls sideways.
class Rows : public ui::TableViewDataSource {
 public:
  explicit Rows(double alpha) : alpha_(alpha) {}
  int numberOfRowsInSection(ui::TableView&, int) override { return 40; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto cell = table.dequeueReusableCellWithIdentifier("row");
    if (!cell) {
      cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
      auto picture = std::make_shared<ui::ImageView>(Rect{120, 6, 30, 20});
      picture->setTag(1);
      cell->contentView()->addSubview(picture);
    }
    cell->textLabel()->setText("第 " + std::to_string(path.row) + " 条 news of the day");
    cell->setBackgroundColor(path.row % 3 ? Color::white() : Color{0.95, 0.97, 1, alpha_});
    std::static_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(1))
        ->setImage(Image::filled(Color{0.1, 0.6, 0.3, 1}, {30, 20}, 2));
    return cell;
  }

 private:
  double alpha_;
};

// See-through, the list shows what lies beneath it above its first row
// and through its rows of every third kind.
struct ScrollScene {
  std::shared_ptr<View> root = box({0, 0, 160, 200}, Color::white());
  std::shared_ptr<ui::TableView> table = std::make_shared<ui::TableView>(Rect{0, 20, 160, 180});
  std::shared_ptr<Rows> rows;
  std::shared_ptr<ui::ScrollView> strip = std::make_shared<ui::ScrollView>(Rect{0, 0, 160, 40});
  std::shared_ptr<View> overlay = box({0, 0, 160, 34.5}, Color{0.2, 0.5, 0.9, 0.6});
  std::shared_ptr<ui::ScrollView> tabs = std::make_shared<ui::ScrollView>(Rect{0, 0, 160, 20});
  std::shared_ptr<View> beneath;

  explicit ScrollScene(bool seeThrough) : rows(std::make_shared<Rows>(seeThrough ? 0.5 : 1)) {
    if (seeThrough) {
      beneath = box({0, 20, 160, 180}, Color{0.85, 0.9, 0.7, 1});
      auto sign = std::make_shared<ui::Label>(Rect{10, 10, 140, 20});
      sign->setText("下拉刷新 beneath");
      beneath->addSubview(sign);
      root->addSubview(beneath);
    }
    table->setBackgroundColor(seeThrough ? Color::clear() : Color::white());
    table->setRowHeight(31.5);
    table->setDataSource(rows);
    strip->setBackgroundColor(Color{1, 0.95, 0.9, 1});
    strip->setContentSize({400, 40});
    for (int i = 0; i < 8; ++i) strip->addSubview(box({i * 50.0 + 5, 5, 40, 30}, Color{0.1 * i, 0.3, 0.8, 1}));
    table->setTableHeaderView(strip);
    tabs->setBackgroundColor(Color::white());
    tabs->setContentSize({480, 20});
    for (int i = 0; i < 12; ++i) {
      auto tab = std::make_shared<ui::Label>(Rect{i * 40.0, 0, 40, 20});
      tab->setText("栏目" + std::to_string(i));
      tabs->addSubview(tab);
    }
    root->addSubview(tabs);
    root->addSubview(table);
    root->addSubview(overlay);
    overlay->setHidden(true);
  }
  void scrollBy(double dy) { table->setContentOffset({0, table->contentOffset().y + dy}); }
  std::shared_ptr<ui::TableViewCell> visibleCell() const {
    return table->cellForRowAtIndexPath(ui::IndexPath::forRow(int(table->contentOffset().y / 31.5) + 2, 0));
  }
};

}  // namespace

// Scroll views move the last frame's pixels and draw only what came into
// view or changed; each frame must still show what a new drawing of the
// same tree shows, whatever changed inside, above, around or (for a list
// that is see-through) beneath the list.
TEST_F(UiFixture, ScrolledFramesShowWhatANewPictureShows) {
  std::vector<std::pair<std::string, std::function<void(ScrollScene&)>>> steps = {
      {"first frame", [](ScrollScene&) {}},
      {"down whole points", [](ScrollScene& s) { s.scrollBy(10); }},
      {"down half a point", [](ScrollScene& s) { s.scrollBy(0.5); }},
      {"down a third of a point", [](ScrollScene& s) { s.scrollBy(1.0 / 3); }},
      {"up whole points", [](ScrollScene& s) { s.scrollBy(-7); }},
      {"up a fraction", [](ScrollScene& s) { s.scrollBy(-2.25); }},
      {"a row's text changes as it scrolls",
       [](ScrollScene& s) {
         s.visibleCell()->textLabel()->setText("changed 改了");
         s.scrollBy(5);
       }},
      {"a row's picture arrives as it scrolls",
       [](ScrollScene& s) {
         std::static_pointer_cast<ui::ImageView>(s.visibleCell()->contentView()->viewWithTag(1))
             ->setImage(Image::filled(Color{0.8, 0.2, 0.2, 1}, {30, 20}, 2));
         s.scrollBy(3);
       }},
      {"a row refilled in place", [](ScrollScene& s) { s.table->reloadData(); }},
      {"a long way down", [](ScrollScene& s) { s.scrollBy(400); }},
      {"back to the top", [](ScrollScene& s) { s.table->setContentOffset({0, 0}); }},
      {"under a bar that shows",
       [](ScrollScene& s) {
         s.overlay->setHidden(false);
         s.scrollBy(4);
       }},
      {"under a bar that moves",
       [](ScrollScene& s) {
         s.overlay->setFrame({0, 10.25, 160, 30});
         s.scrollBy(-2);
       }},
      {"the header scrolls sideways", [](ScrollScene& s) { s.strip->setContentOffset({13.5, 0}); }},
      {"the header's content zooms",
       [](ScrollScene& s) {
         s.strip->subviews().front()->setTransform(graphics::AffineTransform::makeScale(1.5, 1.5));
         s.scrollBy(1);
       }},
      {"a row animates as it scrolls",
       [](ScrollScene& s) {
         ui::View::animate(1, [&] { s.visibleCell()->setBackgroundColor(Color{1, 0.8, 0.8, 1}); });
         advance(0.3);
         s.scrollBy(6);
       }},
      {"the animation goes on", [](ScrollScene&) { advance(0.3); }},
      {"the animation ends", [](ScrollScene& s) {
         advance(1);
         s.scrollBy(-3);
       }},
      {"a view added over the rows",
       [](ScrollScene& s) {
         auto mark = box({30, s.table->contentOffset().y + 40, 50, 20}, Color{0.9, 0.9, 0.1, 1});
         mark->setTag(7);
         s.table->addSubview(mark);
         s.scrollBy(1);
       }},
      {"the view removed",
       [](ScrollScene& s) {
         s.table->viewWithTag(7)->removeFromSuperview();
         s.scrollBy(-1);
       }},
      {"a view added over the rows again",
       [](ScrollScene& s) {
         auto mark = box({30, s.table->contentOffset().y + 40, 50, 20}, Color{0.9, 0.9, 0.1, 1});
         mark->setTag(8);
         s.table->addSubview(mark);
       }},
      {"the view goes behind the rows", [](ScrollScene& s) { s.table->sendSubviewToBack(s.table->viewWithTag(8).get()); }},
      {"the tabs scroll left", [](ScrollScene& s) { s.tabs->setContentOffset({30, 0}); }},
      {"the tabs scroll a fraction", [](ScrollScene& s) { s.tabs->setContentOffset({31.5, 0}); }},
      {"the tabs scroll back", [](ScrollScene& s) { s.tabs->setContentOffset({11.5, 0}); }},
      {"the tabs scroll round their ring",
       [](ScrollScene& s) { s.tabs->setContentOffset({s.tabs->contentOffset().x + 150, 0}); }},
      {"and on past its edge", [](ScrollScene& s) { s.tabs->setContentOffset({s.tabs->contentOffset().x + 30, 0}); }},
      {"the list's colour changes", [](ScrollScene& s) { s.table->setBackgroundColor(Color{0.9, 1, 0.9, 1}); }},
      {"the list moves part-way into a pixel",
       [](ScrollScene& s) {
         s.table->setFrame({0, 20.3, 160, 179.7});
         s.scrollBy(2);
       }},
      {"and back onto whole pixels",
       [](ScrollScene& s) {
         s.table->setFrame({0, 21, 160, 179});
         s.scrollBy(-1);
       }},
      {"pulled down past the top", [](ScrollScene& s) { s.table->setContentOffset({0, -30}); }},
      {"what lies beneath changes",
       [](ScrollScene& s) {
         if (s.beneath) s.beneath->setBackgroundColor(Color{0.7, 0.8, 0.95, 1});
         s.scrollBy(12);
       }},
      {"the list's colour turns see-through", [](ScrollScene& s) { s.table->setBackgroundColor(Color{1, 1, 1, 0.3}); }},
      {"and scrolls so", [](ScrollScene& s) { s.scrollBy(40); }},
  };
  // Frame after frame round the kept pixels' ring and past where it wraps.
  for (int i = 0; i < 24; ++i)
    steps.insert(steps.begin() + 2, {"round the ring " + std::to_string(i),
                                     [i](ScrollScene& s) { s.scrollBy(i % 5 == 4 ? -9 : 17); }});
  for (const bool seeThrough : {false, true})
  for (const double scale : {1.0, 2.0, 3.0}) {
    ScrollScene scene(seeThrough);
    ui::FrameRenderer renderer;
    for (const auto& [name, step] : steps) {
      SCOPED_TRACE(std::string(seeThrough ? "see-through, " : "") + "scale " + std::to_string(scale) + ", " + name);
      step(scene);
      const Image& frame = renderer.render(*scene.root, scale);
      EXPECT_TRUE(samePixels(frame, ui::capture(*scene.root, scale)));
    }
  }
}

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

// Screen frames drawn over the last one redraw only where a window's tree
// changed; each must still show what a new picture of the screen shows, as
// windows come, move, change and go and the keyboard shows and hides.
TEST_F(UiFixture, ScreenFramesShowWhatANewScreenPictureShows) {
  window->setBackgroundColor(Color::white());
  auto label = std::make_shared<ui::Label>(Rect{20, 100, 200, 30});
  label->setText("岚汐报事 一条新闻");
  window->addSubview(label);
  // Frames played by the clock alone: nothing else tells that they change.
  auto speaker = std::make_shared<ui::ImageView>(Rect{20, 200, 30, 30});
  speaker->setAnimationImages({Image::filled(Color{1, 0, 0, 1}, {30, 30}), Image::filled(Color{0, 1, 0, 1}, {30, 30}),
                               Image::filled(Color{0, 0, 1, 1}, {30, 30})});
  speaker->setAnimationDuration(0.9);
  window->addSubview(speaker);
  // Views deep in the window: a panel that clips, a scaled group seen
  // through, and what they hold.
  auto panel = box({10, 380, 200, 100}, Color{0.95, 0.95, 0.9, 1});
  panel->setClipsToBounds(true);
  auto inner = std::make_shared<View>(Rect{10, 10, 180, 80});
  auto note = std::make_shared<ui::Label>(Rect{0, 0, 150, 24});
  note->setText("深处的一行");
  auto chip = box({150, 50, 60, 20}, Color{0.3, 0.6, 0.3, 1});  // past the panel's edge
  inner->addSubview(note);
  inner->addSubview(chip);
  panel->addSubview(inner);
  window->addSubview(panel);
  auto group = std::make_shared<View>(Rect{220, 380, 80, 80});
  group->setAlpha(0.6);
  group->setTransform(graphics::AffineTransform::makeScale(1.25, 1.25));
  auto dot = box({5, 5, 20, 20}, Color{0.8, 0.2, 0.5, 1});
  group->addSubview(dot);
  window->addSubview(group);
  auto toast = std::make_shared<ui::Window>(Rect{100, 300, 120, 40});
  toast->setWindowLevel(ui::Window::kLevelAlert + 2);
  toast->setBackgroundColor(Color{0.15, 0.15, 0.15, 0.9});
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"first frame", [] {}},
      {"nothing changed", [] {}},
      {"a label's text", [&] { label->setText("另一条"); }},
      {"a toast shows", [&] {
         toast->setHidden(false);
         ASSERT_EQ(ui::Application::shared().windows().size(), 2u);
       }},
      {"the toast moves", [&] { toast->setFrame({90.5, 320.25, 120, 40}); }},
      {"the keyboard shows", [] { ui::Keyboard::shared().show(); }},
      {"under the keyboard", [&] { label->setFrame({20, 500, 200, 30}); }},
      {"the keyboard hides", [] { ui::Keyboard::shared().hide(); }},
      {"the toast goes", [&] { toast->setHidden(true); }},
      {"the window's colour", [&] { window->setBackgroundColor(Color{0.9, 0.95, 1, 1}); }},
      {"frames start playing", [&] { speaker->startAnimating(); }},
      {"the next frame plays", [] { advance(0.3); }},
      {"and the next", [] { advance(0.3); }},
      {"frames stop", [&] { speaker->stopAnimating(); }},
      {"deep text", [&] { note->setText("另一行字"); }},
      {"deep view moves past the clip", [&] { chip->setFrame({120.5, 60.25, 90, 30}); }},
      {"deep view's colour", [&] { chip->setBackgroundColor(Color{0.1, 0.1, 0.7, 1}); }},
      {"deep views change order", [&] { inner->bringSubviewToFront(note.get()); }},
      {"a deep view comes", [&] { inner->addSubview(box({40, 30, 30, 30}, Color{1, 0.5, 0, 1})); }},
      {"and goes", [&] { inner->subviews().back()->removeFromSuperview(); }},
      {"a deep view hides", [&] { note->setHidden(true); }},
      {"and shows", [&] { note->setHidden(false); }},
      {"inside the scaled group", [&] { dot->setFrame({30.25, 40, 20, 20}); }},
      {"the group itself", [&] { group->setAlpha(0.9); }},
      {"a deep view animates", [&] {
         ui::View::animate(1, [&] { chip->setFrame({0, 0, 40, 40}); });
         advance(0.3);
       }},
      {"the animation goes on", [] { advance(0.3); }},
      {"the animation ends", [] { advance(1); }},
      {"the panel moves", [&] { panel->setFrame({12, 390.5, 200, 100}); }},
      {"inside it after", [&] { note->setText("又一行"); }},
  };
  for (const double scale : {1.0, 2.0}) {
    ui::FrameRenderer renderer;
    for (const auto& [name, step] : steps) {
      SCOPED_TRACE("scale " + std::to_string(scale) + ", " + name);
      step();
      const Image& frame = renderer.renderScreen(scale);
      EXPECT_TRUE(samePixels(frame, ui::captureScreen(scale)));
    }
  }
}

namespace {

// Counts how often it is drawn.
class CountedView : public View {
 public:
  using View::View;
  void draw(graphics::Canvas&, const Rect&) const override { ++draws; }
  mutable int draws = 0;
};

}  // namespace

// A change deep in a window, or a spinner turning there, redraws where it
// shows; a view elsewhere in the same window is not drawn again.
TEST_F(UiFixture, ADeepChangeRedrawsOnlyWhereItShows) {
  window->setBackgroundColor(Color::white());
  auto far = std::make_shared<CountedView>(Rect{20, 20, 100, 40});
  auto screen = std::make_shared<View>(window->bounds());
  auto row = std::make_shared<View>(Rect{0, 400, 320, 44});
  auto label = std::make_shared<ui::Label>(Rect{10, 10, 200, 24});
  label->setText("第一条");
  row->addSubview(label);
  screen->addSubview(far);
  screen->addSubview(row);
  window->addSubview(screen);
  ui::FrameRenderer renderer;
  renderer.renderScreen(2);
  ASSERT_EQ(far->draws, 1);

  label->setText("第二条");
  EXPECT_TRUE(samePixels(renderer.renderScreen(2), ui::captureScreen(2)));
  EXPECT_EQ(far->draws, 2);  // the capture drew it; the frame did not

  auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Gray);
  spinner->setCenter({280, 22});
  row->addSubview(spinner);
  spinner->startAnimating();
  const int before = far->draws;
  for (int i = 0; i < 3; ++i) {
    advance(0.1);
    renderer.renderScreen(2);
  }
  EXPECT_EQ(far->draws, before);
  EXPECT_TRUE(samePixels(renderer.lastFrame(), ui::captureScreen(2)));
}

// A screen sliding in, as a push slides it, stands on whole pixels as it
// moves: its list moves the pixels it kept rather than drawing its rows
// anew frame after frame, and each frame shows what a new picture shows.
TEST_F(UiFixture, ASlidingScreensListMovesTheRowsItKept) {
  window->setBackgroundColor(Color::white());
  const Rect all = window->bounds();
  auto screen = box(all, Color::white());
  auto list = std::make_shared<ui::ScrollView>(Rect{0, 64, all.width(), 300});
  list->setBackgroundColor(Color::white());
  list->setContentSize({all.width(), 900});
  auto row = std::make_shared<CountedView>(Rect{10, 10, 200, 40});
  row->setBackgroundColor(Color{0.9, 0.3, 0.2, 1});
  list->addSubview(row);
  screen->addSubview(list);
  window->addSubview(screen);
  screen->setFrame(all.offsetBy(all.width(), 0));
  ui::FrameRenderer renderer;
  renderer.renderScreen();
  ui::View::animate(0.35, [&] { screen->setFrame(all); });
  advance(0.02);
  renderer.renderScreen();
  const int drawn = row->draws;
  for (int i = 0; i < 8; ++i) {
    advance(0.02);
    renderer.renderScreen();
    ASSERT_TRUE(screen->layer().hasAnimations());
  }
  EXPECT_EQ(row->draws, drawn);
  EXPECT_TRUE(samePixels(renderer.lastFrame(), ui::captureScreen()));
}

namespace {

// A board of squares of its own colours, which notes the parts it was
// asked to draw.
class Board : public View {
 public:
  static constexpr double kSide = 40;
  using View::View;
  void paint(int column, int row, Color color) {
    colors_[{column, row}] = color;
    setNeedsDisplayInRect({column * kSide, row * kSide, kSide, kSide});
  }
  void draw(graphics::Canvas& canvas, const Rect& rect) const override {
    asked.push_back(rect);
    for (const auto& [square, color] : colors_)
      canvas.fillRect({square.first * kSide, square.second * kSide, kSide, kSide}, color);
  }
  mutable std::vector<Rect> asked;

 private:
  std::map<std::pair<int, int>, Color> colors_;
};

}  // namespace

// A view whose drawing changed in a part of it (a page painting on) is
// drawn anew there alone, in a list's kept pixels and in the frame, and
// the frame shows what a new picture shows; a change of it whole draws it
// whole.
TEST_F(UiFixture, AChangeInAPartOfAViewRedrawsThatPartAlone) {
  window->setBackgroundColor(Color::white());
  const Rect all = window->bounds();
  auto list = std::make_shared<ui::ScrollView>(Rect{0, 64, all.width(), 400});
  list->setBackgroundColor(Color::white());
  list->setContentSize({all.width(), 900});
  auto board = std::make_shared<Board>(Rect{0, 0, all.width(), 900});
  list->addSubview(board);
  window->addSubview(list);
  ui::FrameRenderer renderer;
  board->paint(0, 0, Color{0.9, 0.3, 0.2, 1});
  renderer.renderScreen(2);

  const Rect square{Board::kSide, 2 * Board::kSide, Board::kSide, Board::kSide};
  for (const Color color : {Color{0.2, 0.6, 0.3, 1}, Color{0.1, 0.2, 0.7, 1}}) {
    board->asked.clear();
    board->paint(1, 2, color);
    renderer.renderScreen(2);
    ASSERT_FALSE(board->asked.empty());
    for (const Rect& rect : board->asked) EXPECT_TRUE(square.contains(rect));
    EXPECT_TRUE(samePixels(renderer.lastFrame(), ui::captureScreen(2)));
  }

  board->asked.clear();
  board->setNeedsDisplay();
  renderer.renderScreen(2);
  ASSERT_EQ(board->asked.size(), 1u);
  EXPECT_EQ(board->asked.front(), board->bounds().intersection({0, 0, all.width(), 400}));
}
