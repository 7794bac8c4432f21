/*
 * A settable annotation: each getter returns a copy of what its setter last stored, starting from
 * an empty title, an empty subtitle and a default coordinate.
 */
#pragma once
#include <string>

#include "platform/kits/Annotation.h"

namespace kits {

// A plain point with a title and a subtitle.
class PointAnnotation : public Annotation {
 public:
  LocationCoordinate2D coordinate() const override { return coordinate_; }
  void setCoordinate(LocationCoordinate2D coordinate) { coordinate_ = coordinate; }
  std::string title() const override { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  std::string subtitle() const override { return subtitle_; }
  void setSubtitle(std::string subtitle) { subtitle_ = std::move(subtitle); }

 private:
  LocationCoordinate2D coordinate_;
  std::string title_;
  std::string subtitle_;
};

}  // namespace kits
