#pragma once
#include <optional>
#include <string>

// One queued toast, fixed at creation.
class XYTipModel {
 public:
  XYTipModel(std::optional<std::string> iconName, std::string title, double duration);

  // A picture resource shown above the title; set even when no such
  // picture exists, since it also gives the toast its taller box.
  const std::optional<std::string>& iconName() const { return iconName_; }
  const std::string& title() const { return title_; }
  // Seconds fully visible before the fade.
  double duration() const { return duration_; }

 private:
  std::optional<std::string> iconName_;
  std::string title_;
  double duration_;
};
