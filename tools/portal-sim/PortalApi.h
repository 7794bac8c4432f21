#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A route pattern against a raw request path: "{}" takes one segment, "{*}"
// the rest of the path. Gives the captures, percent-decoded, or nothing.
std::optional<std::vector<std::string>> matchPath(std::string_view pattern, std::string_view path);
// A path with "{}" or "{*}" pieces is a pattern.
bool isPathPattern(std::string_view path);

}  // namespace portalsim
