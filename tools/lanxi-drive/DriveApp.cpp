#include "lanxi-drive/DriveApp.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "app/AppDelegate.h"
#include "lanxi-drive/ComposeStep.h"
#include "lanxi-drive/MediaSteps.h"
#include "lanxi-drive/PortalControl.h"
#include "lanxi-drive/ScreenCatalogue.h"
#include "platform/foundation/Json.h"
#include "platform/kits/StandInApps.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "widgets/KeshAlertView.h"
#include "widgets/MyActionSheetView.h"
#include "widgets/MyAlertView.h"
#include "widgets/XYTipView.h"

namespace {

std::shared_ptr<kits::StandInApps> standIns;
PortalControl portal{std::string()};

// std::getline drops a trailing empty part, so one is added back: "a|b|" gives {"a", "b", ""} and
// "a||b" gives {"a", "", "b"}. Empty text gives no parts.
std::vector<std::string> splitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

bool showStep(const std::string& rest, std::string& error) {
  const auto space = rest.find(' ');
  const std::string what = rest.substr(0, space);
  const std::string argument = space == std::string::npos ? std::string() : rest.substr(space + 1);
  // For example, "alert Hi|There|OK,Cancel" gives the title Hi, the subtitle There and the buttons
  // OK and Cancel. Without a space the argument is empty.
  if (what == "toast") {
    XYTipView::showWithIconName(std::nullopt, argument, 1);
    return true;
  }
  if (what == "alert") {
    const auto parts = splitOn(argument, '|');
    if (parts.empty() || parts.size() > 3) return error = "expected <title>|<subtitle>|<buttons>", true;
    const auto buttons = parts.size() == 3 ? splitOn(parts[2], ',') : std::vector<std::string>{};
    KeshAlertView::dialogWithTitle(parts[0], parts.size() > 1 ? parts[1] : std::string(), buttons)->show();
    return true;
  }
  if (what == "sheet") {
    const auto parts = splitOn(argument, '|');
    auto app = AppDelegate::shared();
    auto root = app && app->window() ? ui::rootViewController(*app->window()) : nullptr;
    // Exactly four parts are required, so an empty button still needs its separator, as in
    // "T||Delete|". Each empty part becomes nullopt and its button is left out.
    if (parts.size() != 4) return error = "expected <title>|<destructive>|<other>|<cancel>", true;
    if (!root) return error = "no app window", true;
    const auto part = [&](std::size_t i) { return parts[i].empty() ? std::nullopt : std::optional(parts[i]); };
    MyActionSheetView::initWithTitle(part(0), {}, part(3), part(1), part(2))->showInView(root->view());
    return true;
  }
  if (what == "choices") {
    MyAlertView::initWithButtonTitles(splitOn(argument, ','))->show();
    return true;
  }
  // An unknown show word still counts as a recognised command and reports its failure through
  // error.
  error = "expected: show toast|alert|sheet|choices";
  return true;
}

bool pushStep(const std::string& rest, std::string& error) {
  if (rest == "compose") {
    pushCompose(error);
    return true;
  }
  // A payload that does not parse to an object is reported as an error rather than delivered.
  const auto payload = foundation::Json::parse(rest, nullptr, false);
  if (!payload.is_object()) return error = "expected: push <a JSON object>", true;
  ui::Application::shared().deliverRemoteNotification(payload);
  return true;
}

}  // namespace

void startDriveApp(std::string portalAddress) {
  portal = PortalControl(std::move(portalAddress));
  AppDelegate::removeFilesLeftBehind();
  auto& app = ui::Application::shared();
  app.setDelegate(std::make_shared<AppDelegate>());
  standIns = kits::StandInApps::install();
  app.launch();
  app.becomeActive();
}

void stopDriveApp() {
  stopMediaSteps();
  standIns.reset();
  portal = PortalControl(std::string());
}

bool driveAppStep(const std::string& command, const std::string& rest, std::string& error) {
  if (command == "show") return showStep(rest, error);
  if (command == "open") {
    openScreen(rest, error);
    return true;
  }
  if (command == "push") return pushStep(rest, error);
  if (command == "url") {
    if (!ui::Application::shared().deliverOpenURL(rest)) error = "the app did not take it";
    return true;
  }
  auto& app = ui::Application::shared();
  // Only the bare word counts; with an argument it falls through to the media steps, which do not
  // recognise it and return false.
  if (command == "background" && rest.empty()) {
    app.resignActive();
    app.enterBackground();
    return true;
  }
  if (command == "foreground" && rest.empty()) {
    app.enterForeground();
    app.becomeActive();
    return true;
  }
  if (command == "fail") {
    portal.step(rest, error);
    return true;
  }
  return mediaStep(command, rest, error);
}
