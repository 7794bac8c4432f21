/*
 * Reaches the shared state through the application's delegate; a delegate of any other type gives
 * null.
 */
#include "shell/AppShared.h"

#include "platform/ui/Application.h"

std::shared_ptr<AppShared> AppShared::shared() {
  return std::dynamic_pointer_cast<AppShared>(ui::Application::shared().delegate());
}
