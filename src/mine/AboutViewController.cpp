/*
 * Lays out the about screen when its view loads, sized from the screen's width, and pushes the
 * management rules when its button is tapped.
 */
#include "mine/AboutViewController.h"

#include "mine/RuleViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"

#ifndef LANXI_SHORT_VERSION
#error "the build sets LANXI_SHORT_VERSION"
#endif

// The build must define LANXI_SHORT_VERSION; the #error above stops a build that leaves it out.
std::string AboutViewController::shortVersion() { return LANXI_SHORT_VERSION; }

void AboutViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitleText("关于我们");
  const double W = screenWidth();

  // Centred: x is (W - 196) / 2, so a 375-point screen puts the logo at 89.5.
  auto logo = std::make_shared<ui::ImageView>(graphics::Rect{(W - 196) * 0.5, 80, 196, 46});
  logo->setImage(graphics::Image::named("about_logo"));
  view()->addSubview(logo);

  // At a fixed x, whatever the screen's width.
  auto version = std::make_shared<ui::Label>(graphics::Rect{205, 148, 100, 50});
  version->setText("V" + shortVersion());
  version->setFont(graphics::Font::named("TimesNewRomanPS-BoldItalicMT", 25));
  version->setTextColor(getColor("0372bd"));
  view()->addSubview(version);

  // Centred 300 points wide: W / 2 - 150, which is 37.5 on a 375-point screen.
  auto rules = std::make_shared<ui::Button>(ui::ButtonType::Custom, graphics::Rect{W * 0.5 - 150, 300, 300, 57});
  rules->setBackgroundColor(graphics::Color::clear());
  const graphics::Image rulesImage = graphics::Image::named("aboutManagermentRule");
  // The same picture is used for both states, so a press does not change the button's look.
  rules->setBackgroundImage(rulesImage, ui::ControlState::Normal);
  rules->setBackgroundImage(rulesImage, ui::ControlState::Highlighted);
  // Weak, because the view owns the button, the button owns this target, and a strong capture
  // would keep the screen alive through its own view.
  std::weak_ptr<AboutViewController> weak = std::static_pointer_cast<AboutViewController>(shared_from_this());
  rules->addTarget(
      [weak](ui::Control& sender) {
        // The cast gives null for a sender that is no Button; goRuleBtnClick ignores its argument
        // anyway.
        if (auto self = weak.lock()) self->goRuleBtnClick(dynamic_cast<ui::Button*>(&sender));
      },
      ui::ControlEvent::TouchUpInside);
  view()->addSubview(rules);

  auto picture = std::make_shared<ui::ImageView>(graphics::Rect{(W - 290) * 0.5, 360, 290, 29});
  picture->setImage(graphics::Image::named("aboutBottom"));
  view()->addSubview(picture);

  auto footer = std::make_shared<ui::Label>(graphics::Rect{0, 380, W, 30});
  footer->setText("Copyright © 澜屿网 All Rights Reserved");
  footer->setFont(graphics::Font::systemFont(10));
  footer->setTextColor(getColor("a5b1bd"));
  footer->setTextAlignment(graphics::TextAlignment::Center);
  view()->addSubview(footer);
}

void AboutViewController::goRuleBtnClick(ui::Button*) {
  // Without a navigation stack the tap does nothing.
  if (auto stack = navigationController()) stack->pushViewController(std::make_shared<RuleViewController>(), true);
}
