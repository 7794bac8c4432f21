#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class View;

// Finds views as a reader sees them: in every shown window, top window
// first, depth first in subview order. By default only views that show
// (not hidden, not transparent, nor inside such a view) are found.
//
// A path names views step by step from the root down through direct
// subviews: "NavigationBar/Label", "View[1]/Button", "*/#12". A step is a
// class name (with or without its namespace), "*" for any, or "#tag";
// "[n]" picks the n-th match among the siblings (from 0).
class ViewFinder {
 public:
  using Match = std::function<bool(const View&)>;

  explicit ViewFinder(bool visibleOnly = true) : visibleOnly_(visibleOnly) {}

  // In one tree, or (root null) in every shown window.
  std::vector<std::shared_ptr<View>> all(const Match& match, const View* root = nullptr) const;
  std::shared_ptr<View> first(const Match& match, const View* root = nullptr) const;
  std::shared_ptr<View> byText(const std::string& text, const View* root = nullptr) const;
  std::shared_ptr<View> byTag(int tag, const View* root = nullptr) const;
  std::shared_ptr<View> byClass(const std::string& className, const View* root = nullptr) const;
  // From the root, or from the top window that has the path.
  std::shared_ptr<View> byPath(const std::string& path, const View* root = nullptr) const;
  // The path from the view's window down to it.
  static std::string pathOf(const View& view);

  // The text a view shows: a label's, or what a text input holds.
  static std::string text(const View& view);
  static bool matchesClass(const View& view, const std::string& className);
  // Not hidden nor transparent, up to its window, and the window shown.
  static bool isShowing(const View& view);

 private:
  bool visit(const View& view, const Match& match, std::vector<std::shared_ptr<View>>& found, bool stopAtFirst) const;
  std::vector<std::shared_ptr<View>> roots(const View* root) const;

  bool visibleOnly_;
};

}  // namespace ui
