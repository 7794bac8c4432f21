#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace web {

// The shape of a page as it is written, for reckoning what matching a
// selector against it can cost: how many elements, how deep, how many
// children under one parent (each word, space and ideograph of a text is
// a node of its own to the engine), and the same for the elements that
// carry each tag, class and id, where a selector step can only stop at
// those.
class PageShape {
 public:
  struct Reach {
    double count = 0;     // elements
    double nesting = 0;   // the most of them on one path from the root
    double siblings = 0;  // the most of them under one parent
    double depth = 0;     // the deepest of them
    double parentNodes = 0;  // the most nodes under one parent of one of them
  };

  // An element written, with its keys: "t" and its tag, "." and each
  // class, "#" and its id, all lower-case. Then its content, and its end.
  void open(const std::vector<std::string>& keys);
  void close();
  void text(std::string_view text);
  // Once the page is written: what is still open closes.
  void finish();

  const Reach& all() const { return all_; }
  // The most classes of one element, and the longest class name: the
  // engine compares each class of a compound with each of the element's.
  double mostClasses() const { return mostClasses_; }
  double longestClass() const { return longestClass_; }
  // Of the elements that carry the key (none when none does).
  const Reach& of(const std::string& key) const;

 private:
  struct Open {
    std::vector<int> keys;
    std::vector<int> childKeys;
    double nodes = 0;
    double elements = 0;
  };
  int idOf(const std::string& key);
  void settle(Open& element);

  std::unordered_map<std::string, int> ids_;
  std::vector<Reach> reaches_;
  std::vector<int> onPath_;  // elements of each key on the open path
  std::vector<Open> open_{Open{}};  // the root's children first
  Reach all_;
  double mostClasses_ = 0;
  double longestClass_ = 0;
};

}  // namespace web
