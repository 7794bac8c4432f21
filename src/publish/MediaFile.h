#pragma once
#include <memory>
#include <string>

// A file of the media folders (see MediaCache.h) that lives only as long as
// something may still read it: the tip it belongs to, a send of that tip,
// the work that makes it. It is written under a temporary name, which the
// next launch sweeps away if the app ends first, and takes its own name
// once whole; the last holder to let it go removes it. While it lives it is
// in use, so the settings' clearing passes it over. Any thread.
class MediaFile {
 public:
  // A new empty file of the media folder that will be named "<time
  // stamp><extension>" once whole; null when it cannot be made.
  static std::shared_ptr<MediaFile> create(const std::string& folderName, const std::string& extension);
  // Whether a file of this process's lives at the path. A file is in use
  // from before it is made, so a file found and not in use is no file's.
  static bool isInUse(const std::string& path);

  ~MediaFile();
  MediaFile(const MediaFile&) = delete;
  MediaFile& operator=(const MediaFile&) = delete;

  // The temporary path until the file is named, then its own.
  std::string path() const;
  // The path the file has, or is to have once named.
  std::string ownPath() const;
  // Gives the whole file its own name ("-1", "-2", ... when another file
  // has it); false, and the file left temporary, when it cannot be renamed.
  bool giveOwnName();

 private:
  // Of a path already in use.
  MediaFile(std::string path, std::string finalPath) : path_(std::move(path)), finalPath_(std::move(finalPath)) {}

  std::string path_;
  // Empty once named.
  std::string finalPath_;
};
