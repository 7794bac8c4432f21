#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/media/LibraryThumbnails.h"
#include "support/AppHarness.h"

namespace {

using Names = std::vector<std::string>;

// Two are made at once, so either may start or finish first.
Names sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Makes thumbnails on the workers only once the test opens the gate for the
// item (or for all), and records which it began; an item named "broken" gives
// no picture. The workers are a pool, so two items handed over close together
// may begin in either order: a test that asks for an order opens one at a time.
class GatedMaker {
 public:
  media::LibraryThumbnails::Maker maker(int side) {
    return [this, side](const media::LibraryAsset& asset) {
      {
        std::unique_lock lock(mutex_);
        made_.push_back(asset.path());
        opened_.wait(lock, [&] { return open_ || openItems_.count(asset.path()) > 0; });
      }
      graphics::Image picture;
      if (asset.path() != "broken") picture = graphics::Image::filled(graphics::Color::white(), {1.0 * side, 1.0 * side});
      ++finished_;
      return picture;
    };
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  void open(const std::string& name) {
    std::lock_guard lock(mutex_);
    openItems_.insert(name);
    opened_.notify_all();
  }
  Names made() {
    std::lock_guard lock(mutex_);
    return made_;
  }
  int finished() const { return finished_; }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
  std::set<std::string> openItems_;
  Names made_;
  std::atomic<int> finished_{0};
};

// The maker's gate is opened before it goes, and the makers begun are
// waited for: one whose answer nobody wants any more still ends on a
// worker, and must not outlive the maker it counts in.
class LibraryThumbnailsTest : public ::testing::Test {
 protected:
  ~LibraryThumbnailsTest() override {
    maker.open();
    EXPECT_TRUE(h.runUntil([&] { return static_cast<std::size_t>(maker.finished()) == maker.made().size(); }));
  }

  static std::shared_ptr<media::LibraryAsset> item(const std::string& name) {
    return std::make_shared<media::LibraryAsset>(name, media::AssetType::photo);
  }
  // Asks for the item; its answers are kept under its name, "unreadable"
  // for no picture.
  media::LibraryThumbnails::Ticket ask(const std::string& name) {
    return thumbnails->load(item(name), [this, name](const graphics::Image& thumbnail) {
      answers.push_back(name + (thumbnail ? "" : " unreadable"));
      if (thumbnail) EXPECT_EQ(thumbnail.pixelWidth(), 40);
    });
  }
  bool madeCount(std::size_t count) {
    return h.runUntil([&] { return maker.made().size() >= count; });
  }

  harness::AppHarness h;
  GatedMaker maker;
  std::shared_ptr<media::LibraryThumbnails> thumbnails = media::LibraryThumbnails::make(maker.maker(40));
  Names answers;
};

TEST_F(LibraryThumbnailsTest, MakesAFewAtATimeInTheOrderAskedAndKeepsWhatItMade) {
  std::vector<media::LibraryThumbnails::Ticket> tickets;
  for (const char* name : {"a", "b", "c", "broken", "d"}) tickets.push_back(ask(name));
  // A second cell asking for an item already asked waits for the same one.
  tickets.push_back(ask("c"));
  ASSERT_TRUE(madeCount(media::LibraryThumbnails::kAtOnce));
  // Nothing more starts before one of them is answered on the main loop.
  EXPECT_EQ(sorted(maker.made()), (Names{"a", "b"}));
  EXPECT_TRUE(answers.empty());

  // Each one answered lets the next asked begin, and only that one.
  maker.open("a");
  ASSERT_TRUE(h.runUntil([&] { return answers.size() == 1 && maker.made().size() == 3; }));
  EXPECT_EQ(maker.made()[2], "c");
  maker.open("b");
  ASSERT_TRUE(h.runUntil([&] { return answers.size() == 2 && maker.made().size() == 4; }));
  EXPECT_EQ(maker.made()[3], "broken");
  EXPECT_EQ(answers, (Names{"a", "b"}));

  maker.open();
  ASSERT_TRUE(h.runUntil([&] { return answers.size() == 6; }));
  const Names made = maker.made();
  ASSERT_EQ(made.size(), 5u);
  EXPECT_EQ(made[4], "d");
  EXPECT_EQ(sorted(answers), (Names{"a", "b", "broken unreadable", "c", "c", "d"}));
  EXPECT_TRUE(thumbnails->isUnreadable(*item("broken")));
  EXPECT_FALSE(thumbnails->isUnreadable(*item("d")));

  // What was made, or found to give nothing, is answered within the call.
  answers.clear();
  EXPECT_FALSE(ask("b"));
  EXPECT_FALSE(ask("broken"));
  EXPECT_EQ(answers, (Names{"b", "broken unreadable"}));
  EXPECT_EQ(maker.made().size(), 5u);
}

TEST_F(LibraryThumbnailsTest, ARequestWhoseTicketWentIsNeitherMadeNorAnswered) {
  auto a = ask("a");
  auto b = ask("b");
  auto c = ask("c");
  auto d = ask("d");
  ASSERT_TRUE(madeCount(2));
  // The cells of a and c show other items now: a is under way, c waits.
  a.reset();
  c.reset();
  maker.open();
  ASSERT_TRUE(h.runUntil([&] { return answers.size() == 2; }));
  EXPECT_EQ(sorted(answers), (Names{"b", "d"}));
  EXPECT_EQ(sorted(maker.made()), (Names{"a", "b", "d"}));
}

TEST_F(LibraryThumbnailsTest, OnceItIsGoneNothingMoreIsMadeNorAnswered) {
  std::vector<media::LibraryThumbnails::Ticket> tickets;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) tickets.push_back(ask(name));
  ASSERT_TRUE(madeCount(2));
  // The screen goes while two are under way and four wait; the cells still
  // hold their tickets.
  thumbnails.reset();
  maker.open();
  ASSERT_TRUE(h.runUntil([&] { return maker.finished() == 2 && foundation::RunLoop::main().pendingTasks() == 0; }));
  EXPECT_EQ(sorted(maker.made()), (Names{"a", "b"}));
  EXPECT_TRUE(answers.empty());
}

}  // namespace
