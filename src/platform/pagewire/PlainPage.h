#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pagewire/PageDrawing.h"

namespace web {

// A page read as plain paragraphs by a reading of our own, in one pass
// over the markup whatever its shapes: what a page shows while the page
// engine has not laid it out, however long the engine takes. Blocks (a
// paragraph, a list item, a cell, a heading) end paragraphs; scripts,
// styles, the head, svg and math show nothing; the common entities are
// read; a picture keeps its place, at its written size where it gives one.
// It keeps the first kMostText bytes of text in kMostBlocks blocks, and
// ends in an ellipsis where it cut the page short.
class PlainPage {
 public:
  static constexpr std::size_t kMostText = 64 * 1024;
  static constexpr std::size_t kMostBlocks = 1000;
  // A longer paragraph goes on in a block of its own, so that no block's
  // layout costs much.
  static constexpr std::size_t kLongestBlock = 2000;

  struct Block {
    std::string text;  // empty for a picture
    double pictureWidth = 0, pictureHeight = 0;  // 0 when not written
    bool isPicture = false;
  };

  explicit PlainPage(std::string_view html);
  const std::vector<Block>& blocks() const { return blocks_; }

  // The paragraphs in the engine's default font within the width, line by
  // line, each picture a grey box where it stands.
  PageDrawing drawing(int width) const;

 private:
  class Reader;
  std::vector<Block> blocks_;
};

}  // namespace web
