#pragma once
#include <litehtml/litehtml.h>

#include <memory>
#include <optional>

namespace web {

// A list item numbered as the engine numbers one, its list's start and
// one more for each item before it, but read and counted within int, and
// whose marker costs what its digits do: the engine writes a Roman
// numeral a letter for each thousand it holds, so a number past the
// numerals' range is written in digits, as CSS falls back to decimal.
class ListItem final : public litehtml::html_tag {
 public:
  // The Roman numerals run from 1 to this.
  static constexpr int kLastRoman = 3999;

  explicit ListItem(const std::shared_ptr<litehtml::document>& doc);

  int render(int x, int y, int max_width, bool second_pass = false) override;
  void parse_styles(bool is_reparse = false) override;

 private:
  void number();
  void numberAs(long long number);
  // Styles are read anew after a change, the Roman kind with them.
  void keepMarkerShort();

  std::optional<int> number_;
};

}  // namespace web
