#pragma once
#include <memory>
#include <string>

#include "portal-sim/Answer.h"
#include "portal-sim/PortalSim.h"

namespace portalsim {

// The simulator's own answers: the portal API, the comment service, the
// splash feed, the outside services and the media files. Thread-safe.
class PortalApi {
 public:
  explicit PortalApi(std::string dataDir);
  ~PortalApi();
  Answer answer(const ReceivedRequest& request, const std::string& baseUrl);
  void holdNewTipsForReview(bool hold);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace portalsim
