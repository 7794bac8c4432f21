/*
 * Builds the unqueued upload-token request on the API base address.
 */
#include "publish/DiscloseWebService.h"

#include "api/MemFacade.h"

std::shared_ptr<RequestHandler> DiscloseWebService::getUploadToken() {
  return RequestHandler::requestWithTargetURL(MemFacade::ApiBaseUrl() + "upload/getUploadToken/of/json");
}
