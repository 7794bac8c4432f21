// Draws every picture of the catalogue as <name>@2x.png into a folder:
//   draw-images OUTPUT_DIR [NAME...]
// With names, only those are drawn.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "Catalogue.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR [NAME...]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  // A folder that cannot be made is not reported here; each picture then fails to write and is
  // counted.
  std::filesystem::create_directories(out, ec);
  // Names after the folder; the set drops repeated names.
  std::set<std::string> wanted(argv + 2, argv + argc);
  const bool all = wanted.empty();
  constexpr double kScale = 2;
  int drawn = 0, failed = 0;
  for (const Picture& picture : catalogue()) {
    // erase removes each name that matches, so the names left afterwards are the unknown ones.
    if (!all && !wanted.erase(picture.name)) continue;
    Painter painter(picture.size, kScale);
    picture.draw(painter);
    const std::string path = (out / (picture.name + "@2x.png")).string();
    if (painter.writePng(path)) {
      ++drawn;
    } else {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      ++failed;
    }
  }
  for (const std::string& unknown : wanted) {
    std::fprintf(stderr, "no picture named %s\n", unknown.c_str());
    ++failed;
  }
  std::printf("%d pictures drawn into %s\n", drawn, out.string().c_str());
  // Exit status is 2 for bad usage, 1 if any write failed or any name was unknown, and 0
  // otherwise.
  return failed == 0 ? 0 : 1;
}
