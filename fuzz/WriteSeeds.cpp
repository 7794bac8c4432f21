// Writes every target's seed inputs into DIR/<target>/ and prints the
// targets' names, one a line, for scripts/fuzz.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "FuzzTargets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: lanxi-fuzz-seeds DIR\n";
    return 2;
  }
  fuzz::setUpProcess();
  for (const auto& target : fuzz::targets()) {
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / target.name;
    std::filesystem::create_directories(folder);
    const auto seeds = fuzz::seeds(target.name);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
      std::ofstream(folder / std::to_string(i), std::ios::binary) << seeds[i];
    }
    std::cout << target.name << "\n";
  }
  return 0;
}
