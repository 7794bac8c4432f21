#pragma once
#include <string>

// The driver's side of the portal simulator's control path: scripts the
// failures of a simulator that runs in another process, at the address the
// driver was given (--portal).
class PortalControl {
 public:
  explicit PortalControl(std::string portal) : portal_(std::move(portal)) {}

  // `fail <endpoint or pattern> <kind>[=<number>] [times]` or `fail reset`;
  // a pattern's "{}" stands for any one path segment ("/api/search/GetList_withimglink/pageno/{}/num/{}/title/{}").
  bool step(const std::string& rest, std::string& error) const;

 private:
  bool post(const std::string& what, const std::string& body, std::string& error) const;

  std::string portal_;
};
