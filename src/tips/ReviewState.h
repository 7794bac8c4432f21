#pragma once
#include <string>

class SrvDisCloseData;

// The newsroom's handling of an accepted tip by its `flag`: "已解决",
// "处理中", anything else "待处理".
std::string handlingState(const SrvDisCloseData& tip);

// A tip's review state as the tip page's progress strip names it: the
// handling state of an accepted tip, the verdict of a turned-down one by
// its `vote`, "未审核" before review, empty for any other status.
std::string reviewState(const SrvDisCloseData& tip);
