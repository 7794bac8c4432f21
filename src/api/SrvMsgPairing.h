#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/SrvRespMsg.h"

// The response message paired with a request class: its name with every
// "Req" replaced by "Resp". Nothing when no response class has that name.
std::shared_ptr<SrvRespMsg> makePairedResponse(const std::string& requestClassName);

// Every response class in the table, by name; makeResponse makes one.
std::vector<std::string> responseClassNames();
std::shared_ptr<SrvRespMsg> makeResponse(const std::string& responseClassName);

// The response class name the naming rule gives for a request class name.
std::string pairedResponseName(const std::string& requestClassName);

// Adds a response class to the table (the facade's classes are built in).
void registerResponseClass(const std::string& responseClassName,
                           std::function<std::shared_ptr<SrvRespMsg>()> make);
