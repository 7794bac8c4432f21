/*
 * Reads the portal's answer to a feedback post and checks that only a refused outcome carries a
 * message.
 */
#include <cstdlib>
#include <string>

#include "FuzzTargets.h"
#include "api/LSNetManager.h"
#include "mine/FeedbackAnswer.h"

namespace fuzz {

int fuzzFeedback(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const FeedbackAnswer answer = FeedbackAnswer::read(LSNetManager::parseJsonWithString(text));
  // Any other outcome must leave the message empty.
  if (answer.outcome != FeedbackAnswer::Outcome::refused && !answer.message.empty()) std::abort();
  return 0;
}

}  // namespace fuzz
