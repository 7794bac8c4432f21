#pragma once
#include <memory>

#include "api/RequestHandler.h"

// The upload token request of a tip, not queued nor started.
class DiscloseWebService {
 public:
  static std::shared_ptr<RequestHandler> getUploadToken();
};
