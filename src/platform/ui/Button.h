#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

enum class ButtonType { Custom, System };

// A control showing a title and an image side by side over a background
// picture, each settable per state. A state without its own value shows the
// normal one (a highlighted-and-selected state first tries selected, then
// highlighted). The title and image sit centred in the bounds less the
// content insets, each moved by its own insets.
class Button : public Control {
 public:
  explicit Button(ButtonType type = ButtonType::Custom, const graphics::Rect& frame = {});
  explicit Button(const graphics::Rect& frame) : Button(ButtonType::Custom, frame) {}

  ButtonType buttonType() const { return type_; }

  void setTitle(std::optional<std::string> title, ControlState state);
  std::optional<std::string> titleForState(ControlState state) const;
  void setTitleColor(std::optional<graphics::Color> color, ControlState state);
  std::optional<graphics::Color> titleColorForState(ControlState state) const;
  void setImage(const graphics::Image& image, ControlState state);
  graphics::Image imageForState(ControlState state) const;
  void setBackgroundImage(const graphics::Image& image, ControlState state);
  graphics::Image backgroundImageForState(ControlState state) const;

  // What shows in the current state.
  std::string currentTitle() const;
  graphics::Color currentTitleColor() const;
  graphics::Image currentImage() const;
  graphics::Image currentBackgroundImage() const;

  // The label and image view inside; set the font on the label.
  const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

  graphics::EdgeInsets contentEdgeInsets() const { return contentInsets_; }
  void setContentEdgeInsets(graphics::EdgeInsets insets);
  graphics::EdgeInsets titleEdgeInsets() const { return titleInsets_; }
  void setTitleEdgeInsets(graphics::EdgeInsets insets);
  graphics::EdgeInsets imageEdgeInsets() const { return imageInsets_; }
  void setImageEdgeInsets(graphics::EdgeInsets insets);

  // Where the parts go for these bounds.
  graphics::Rect titleRectForContentRect(const graphics::Rect& content) const;
  graphics::Rect imageRectForContentRect(const graphics::Rect& content) const;

  graphics::Size sizeThatFits(graphics::Size size) const override;
  void layoutSubviews() override;
  void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const override;

 protected:
  void stateDidChange() override;
  // Moves the title and the image by the current state.
  void refresh();

 private:
  template <class T>
  std::optional<T> lookup(const std::map<unsigned, T>& values, ControlState state) const;
  graphics::Size titleSize(double width) const;
  graphics::Size imageSize(graphics::Size room) const;
  // Left edges and vertical offset of the two parts placed side by side.
  void placeParts(const graphics::Rect& content, graphics::Rect& image, graphics::Rect& title) const;

  ButtonType type_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<ImageView> imageView_;
  std::map<unsigned, std::string> titles_;
  std::map<unsigned, graphics::Color> titleColors_;
  std::map<unsigned, graphics::Image> images_;
  std::map<unsigned, graphics::Image> backgrounds_;
  graphics::EdgeInsets contentInsets_;
  graphics::EdgeInsets titleInsets_;
  graphics::EdgeInsets imageInsets_;
};

}  // namespace ui
