#pragma once
#include <filesystem>
#include <fstream>
#include <string>

// Makes the store fail while broken, by putting a plain file where the data
// root's Documents folder was, and brings the folder back when mended or
// gone. The environment is left alone: the pictures' workers read the data
// root from it while a screen is open, and changing it under them is a race.
class BrokenStore {
 public:
  explicit BrokenStore(const std::string& home) : documents_(home + "/Documents"), kept_(home + "/Documents.kept") {
    std::filesystem::create_directories(documents_);
  }
  ~BrokenStore() { (*this)(false); }
  BrokenStore(const BrokenStore&) = delete;
  BrokenStore& operator=(const BrokenStore&) = delete;

  void operator()(bool broken) {
    if (broken == broken_) return;
    if (broken) {
      std::filesystem::rename(documents_, kept_);
      std::ofstream(documents_) << "x";
    } else {
      std::filesystem::remove(documents_);
      std::filesystem::rename(kept_, documents_);
    }
    broken_ = broken;
  }

 private:
  std::filesystem::path documents_, kept_;
  bool broken_ = false;
};
