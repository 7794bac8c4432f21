#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextAttributes.h"

namespace ui {

class View;

// A tab's title and pictures. Pictures are drawn in their own colours; the
// title takes the attributes set for its state on the item, else those of
// the appearance setting, else the bar's.
class TabBarItem {
 public:
  TabBarItem() = default;
  TabBarItem(std::string title, graphics::Image image, graphics::Image selectedImage);

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const graphics::Image& image() const { return image_; }
  void setImage(graphics::Image image);
  const graphics::Image& selectedImage() const { return selectedImage_; }
  void setSelectedImage(graphics::Image image);

  // Attributes for Normal or Selected.
  void setTitleTextAttributes(const TextAttributes& attributes, ControlState state);
  TextAttributes titleTextAttributes(ControlState state) const;

  // Every tab item's attributes by state, read when a tab bar draws.
  class Appearance {
   public:
    void setTitleTextAttributes(const TextAttributes& attributes, ControlState state);
    TextAttributes titleTextAttributes(ControlState state) const;
    void reset() { attributes_.clear(); }

   private:
    std::map<ControlState, TextAttributes> attributes_;
  };
  static Appearance& appearance();

 private:
  friend class TabBar;
  void changed();

  std::string title_;
  graphics::Image image_;
  graphics::Image selectedImage_;
  std::map<ControlState, TextAttributes> attributes_;
  std::weak_ptr<View> bar_;  // the bar showing it, told of changes
};

}  // namespace ui
