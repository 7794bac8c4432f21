#pragma once
#include <string>

namespace ui {

class SearchBar;

// What a screen is asked and told while a search bar is used. Every
// operation is optional: the defaults allow everything.
class SearchBarDelegate {
 public:
  virtual ~SearchBarDelegate() = default;

  virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
  virtual void searchBarTextDidBeginEditing(SearchBar&) {}
  virtual bool searchBarShouldEndEditing(SearchBar&) { return true; }
  virtual void searchBarTextDidEndEditing(SearchBar&) {}
  // After typing changed the text (not after a change made in code).
  virtual void searchBarTextDidChange(SearchBar&, const std::string&) {}
  // The keyboard's search (return) key.
  virtual void searchBarSearchButtonClicked(SearchBar&) {}
  virtual void searchBarCancelButtonClicked(SearchBar&) {}
};

}  // namespace ui
