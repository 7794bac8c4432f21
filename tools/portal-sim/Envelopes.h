#pragma once
#include <string>

#include "portal-sim/Answer.h"
#include "portal-sim/PortalStore.h"

namespace portalsim {

// "{base}" in the text as the simulator's own address.
std::string fillBase(const std::string& text, const std::string& base);

// Every answer passes through here so that "{base}" in the sample data
// becomes the simulator's own address.
Answer jsonAnswer(const Json& body, const std::string& base, int status = 200);

// {"sys_param": {"ret_code": 0}, "data": data}
Answer sysParam(const Json& data, const std::string& base);
// {"sys_param": {"ret_code": code, "err_msg": message}, "data": null}
Answer sysParamFailure(int code, const std::string& message);
// {"errCode": 0, "errorMsg": "", "data": data}
Answer errCode(const Json& data, const std::string& base);
Answer errCodeFailure(int code, const std::string& message);
// {"state": state, "mess": message}
Answer stateAnswer(int state, const std::string& message);
Answer htmlAnswer(const std::string& html, const std::string& base);
Answer notFound();

}  // namespace portalsim
