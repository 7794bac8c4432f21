/*
 * Keeps the one session's requested activity, category and options; setActive drops its options,
 * and both setters always return true.
 */
#include "platform/media/AudioSession.h"

namespace media {

AudioSession& AudioSession::sharedInstance() {
  static AudioSession session;
  return session;
}

bool AudioSession::setActive(bool active, int) {
  active_ = active;
  return true;
}

bool AudioSession::setCategory(const std::string& category, int options) {
  category_ = category;
  categoryOptions_ = options;
  return true;
}

}  // namespace media
