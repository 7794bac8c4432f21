/*
 * Exercises the shared default NotificationCenter: observers given as shared_ptr are skipped once
 * their last owner drops them, an optional sender filters posts, a posted std::any object reaches
 * the handler, and handlers may add, remove and post while being called. Because the center
 * outlives each test, the fixture records every token it registers and removes each in TearDown,
 * so no handler capturing a finished test's state stays registered.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/foundation/NotificationCenter.h"

using foundation::Notification;
using foundation::NotificationCenter;

class NotificationCenterTest : public ::testing::Test {
 protected:
  NotificationCenter& center = NotificationCenter::defaultCenter();
  std::vector<std::string> calls;
  // Handlers capture this fixture, so every token kept here must be removed before the fixture is
  // destroyed.
  std::vector<NotificationCenter::Token> tokens;
  void TearDown() override {
    for (auto t : tokens) center.removeObserver(t);
  }
  // Registers for "changed" with a handler that appends tag to calls; a nullptr sender means posts
  // from any sender are heard.
  NotificationCenter::Token observe(const std::shared_ptr<int>& observer, const std::string& tag,
                                    const void* sender = nullptr) {
    auto t = center.addObserver(observer, "changed",
                                [this, tag](const Notification&) { calls.push_back(tag); }, sender);
    tokens.push_back(t);
    return t;
  }
};

TEST_F(NotificationCenterTest, ObserverThatIsGoneIsNoLongerCalled) {
  auto stays = std::make_shared<int>(1);
  auto leaves = std::make_shared<int>(2);
  observe(stays, "stays");
  observe(leaves, "leaves");
  center.post("changed");
  // Dropping the only shared_ptr is enough: no removeObserver comes between the posts, yet leaves
  // is not called again, and "other" reaches nobody.
  leaves.reset();
  center.post("changed");
  center.post("other");
  EXPECT_EQ(calls, (std::vector<std::string>{"stays", "leaves", "stays"}));
}

TEST_F(NotificationCenterTest, SenderFilterAndObjectReachTheHandler) {
  auto observer = std::make_shared<int>(0);
  int senderA = 0;
  int senderB = 0;
  observe(observer, "any");
  observe(observer, "fromA", &senderA);
  struct Case {
    const void* sender;
    std::vector<std::string> expected;
  };
  // A post with nullptr as sender reaches only the unfiltered observer, not the one filtering on
  // senderA.
  for (const Case& c : {Case{&senderA, {"any", "fromA"}}, Case{&senderB, {"any"}},
                        Case{nullptr, {"any"}}}) {
    calls.clear();
    center.post("changed", {}, c.sender);
    EXPECT_EQ(calls, c.expected);
  }

  std::string received;
  tokens.push_back(center.addObserver(observer, "withObject", [&](const Notification& n) {
    // any_cast throws on a type mismatch, so the post must send a std::string, not a const char*.
    received = std::any_cast<std::string>(n.object);
  }));
  center.post("withObject", std::string("新闻"));
  EXPECT_EQ(received, "新闻");
}

TEST_F(NotificationCenterTest, HandlersMayChangeObserversAndPostWhileCalled) {
  auto observer = std::make_shared<int>(0);
  NotificationCenter::Token second = 0;
  bool once = false;
  tokens.push_back(center.addObserver(observer, "changed", [&](const Notification&) {
    calls.push_back("first");
    // std::exchange returns the old value, so only the first call makes the changes below.
    if (std::exchange(once, true)) return;
    // Removing second during delivery of "changed" keeps it from being called in that same
    // delivery; the nested post runs its handler before this one returns.
    center.removeObserver(second);
    tokens.push_back(center.addObserver(
        observer, "changed", [&](const Notification&) { calls.push_back("added"); }));
    center.post("nested");
  }));
  second = observe(observer, "second");
  tokens.push_back(center.addObserver(observer, "nested",
                                      [&](const Notification&) { calls.push_back("nested"); }));
  center.post("changed");
  center.post("changed");
  // The removed one is skipped at once; the added one hears only later posts.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "nested", "first", "added"}));
}

TEST_F(NotificationCenterTest, RemovalByObserverAndObserverlessRegistrations) {
  auto observer = std::make_shared<int>(0);
  observe(observer, "a");
  observe(observer, "b");
  auto token = center.addObserver({}, "changed",
                                  [&](const Notification&) { calls.push_back("no observer"); });
  tokens.push_back(token);
  // Removal by the observer's raw pointer drops both of its registrations, while the one made with
  // an empty observer stays until its token is removed.
  center.removeObserver(static_cast<const void*>(observer.get()));
  center.post("changed");
  center.removeObserver(token);
  center.post("changed");
  EXPECT_EQ(calls, (std::vector<std::string>{"no observer"}));
}
