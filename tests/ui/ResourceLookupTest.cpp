#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/LocalizedString.h"
#include "support/TempHome.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kChild = "LANXI_TEST_INSTALLED_CHILD";

// This process's environment for the child, marked as the child, with the
// test's data root and without a resources folder: made before the fork,
// as the child only execs.
std::vector<std::string> childEnvironment(const std::string& home) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) {
    const std::string_view name = std::string_view(*variable).substr(0, std::string_view(*variable).find('='));
    if (name != kChild && name != "LANXI_HOME" && name != "LANXI_RESOURCES") variables.emplace_back(*variable);
  }
  variables.push_back(std::string(kChild) + "=1");
  variables.push_back("LANXI_HOME=" + home);
  return variables;
}

// Run as the installed copy: the pictures and strings come from the
// install's share/lanxi/resources, whatever the current folder.
TEST(ResourceLookup, ChildOfTheInstalledLayout) {
  if (!std::getenv(kChild.data())) GTEST_SKIP() << "run by InstalledLayoutFindsPicturesAndStringsFromAnyFolder";
  EXPECT_FALSE(graphics::Image::named("back").isNull());
  EXPECT_EQ(ui::localizedString("Cancle"), "取消");
}

// The program and its resources laid out as an install lays them out, the
// program started from the root folder: it finds both a picture and a
// string beside itself, not through the current folder or the source tree.
TEST(ResourceLookup, InstalledLayoutFindsPicturesAndStringsFromAnyFolder) {
  if (std::getenv(kChild.data())) GTEST_SKIP();
  TempHome home;
  const fs::path prefix = fs::path(home.path()) / "prefix";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share/lanxi/resources/images");
  fs::create_directories(prefix / "share/lanxi/resources/strings");
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const fs::path shipped = self.parent_path().parent_path() / "share/lanxi/resources";
  for (const char* file : {"images/back@2x.png", "strings/Localizable.json"}) {
    fs::copy_file(shipped / file, prefix / "share/lanxi/resources" / file);
  }
  const fs::path program = prefix / "bin" / self.filename();
  std::error_code linked;
  fs::create_hard_link(self, program, linked);
  if (linked) fs::copy_file(self, program);

  std::string filter = "--gtest_filter=ResourceLookup.ChildOfTheInstalledLayout";
  std::vector<char*> arguments{const_cast<char*>(program.c_str()), filter.data(), nullptr};
  std::vector<std::string> variables = childEnvironment(home.path());
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir("/") != 0) _exit(3);
    execve(program.c_str(), arguments.data(), environment.data());
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
