#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "portal-sim/PortalSim.h"
#include "support/FindView.h"
#include "support/ReaderFixture.h"

namespace harness {

// A tab whose list (List, in the tab's tree) pages through one path of the
// simulator, shown on its stack: the pages it asked for, its wait for an
// answer, and its table shown to the end.
template <class Screen, class List>
class ListTab : public ReaderFixture {
 protected:
  ListTab(std::string listPath, std::shared_ptr<Screen> screen) : tab(std::move(screen)), listPath_(std::move(listPath)) {}

  void open() {
    stack = h.start(tab);
    h.advance(0);
  }
  List& list() const { return *firstOf<List>(*tab); }
  ui::TableView& table() const { return *list().tableView(); }
  int rows() const { return table().numberOfRowsInSection(0); }
  // The pages asked for, in order.
  std::vector<std::string> pagesAsked() const {
    std::vector<std::string> pages;
    for (const auto& r : sim.requestsTo(listPath_)) pages.push_back(r.queryField("pageno"));
    return pages;
  }
  bool waitAsked(std::size_t n) {
    return h.runUntil([&] { return sim.requestsTo(listPath_).size() >= n; });
  }
  // Until no page is awaited.
  bool settle() {
    return h.runUntil([&] { return !list().isReloading(); });
  }
  // The list shown to its end, laid out there.
  void showEnd() {
    table().layoutIfNeeded();
    const double bottom = table().contentSize().height - table().bounds().height();
    table().setContentOffset({0, std::max(0.0, bottom)});
    table().layoutIfNeeded();
  }
  // The first page shown, then the second asked at the list's end and the
  // simulator's own answer shown.
  void reachSecondPage() { secondPage(false); }
  // The same after a full first page, the second failing.
  void failSecondPage() { secondPage(true); }

  std::shared_ptr<Screen> tab;
  std::shared_ptr<ui::NavigationController> stack;

 private:
  // A full first page's answer, as the portal sends the tab's list.
  virtual std::string fullPage() const = 0;

  void secondPage(bool failed) {
    if (failed) sim.script(listPath_, {.body = fullPage(), .times = 1});
    open();
    ASSERT_TRUE(settle());
    if (failed) sim.script(listPath_, {.status = 500, .times = 1});
    showEnd();
    ASSERT_TRUE(waitAsked(2));
    ASSERT_TRUE(settle());
  }

  std::string listPath_;
};

}  // namespace harness
