// The driver's stand-in root until the app's own shell provides
// makeDriveRoot: numbered pages in a navigation stack, each with a caption
// and a button that pushes the next page. Platform views only.
#include <string>

#include "lanxi-drive/DriveRoot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace {

class DemoRootPage : public ui::ViewController {
 public:
  explicit DemoRootPage(int number) : number_(number) {}

  void viewDidLoad() override {
    view()->setBackgroundColor(graphics::Color::white());
    setTitle("Demo " + std::to_string(number_));
    auto caption = std::make_shared<ui::Label>(graphics::Rect{20, 20, 280, 30});
    caption->setText("第" + std::to_string(number_) + "页");
    view()->addSubview(caption);
    auto next = std::make_shared<ui::Button>(ui::ButtonType::System, graphics::Rect{20, 60, 120, 44});
    next->setTitle("下一页", ui::ControlState::Normal);
    next->setTag(1);
    next->addTarget(
        std::static_pointer_cast<DemoRootPage>(shared_from_this()),
        [](DemoRootPage& page) {
          if (auto stack = page.navigationController())
            stack->pushViewController(std::make_shared<DemoRootPage>(page.number_ + 1), true);
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(next);
  }

 private:
  int number_;
};

}  // namespace

std::shared_ptr<ui::ViewController> makeDriveRoot() {
  return std::make_shared<ui::NavigationController>(std::make_shared<DemoRootPage>(1));
}
