/*
 * Creates the request queue on first use when none was set; the base logic ignores failed
 * requests.
 */
#include "api/BaseLogic.h"

const std::shared_ptr<net::RequestQueue>& BaseLogic::netQueue() {
  if (!netQueue_) netQueue_ = net::RequestQueue::make();
  return netQueue_;
}

void BaseLogic::handleReuquestError(const std::shared_ptr<net::HttpRequest>&, const net::HttpError&,
                                    const std::any&) {}
