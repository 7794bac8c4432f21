/*
 * Turns a tip's status, flag and vote codes into the state labels the tip pages show.
 */
#include "tips/ReviewState.h"

#include <cstdlib>

#include "model/SrvDisCloseData.h"

std::string handlingState(const SrvDisCloseData& tip) {
  if (tip.isSolved()) return "已解决";
  if (tip.flag == "1") return "处理中";
  return "待处理";
}

std::string reviewState(const SrvDisCloseData& tip) {
  if (tip.status == "1") return "未审核";
  if (tip.status == "2") return handlingState(tip);
  if (tip.status != "3") return "";
  // atoi reads an empty or non-numeric vote as 0, which falls to the default verdict.
  switch (std::atoi(tip.vote.c_str())) {
    case 1:
      return "否决-重复报料";
    case 2:
      return "已送达相关部门";
    case 3:
      return "否决-报料不详";
    case 4:
      return "已解决";
    case 5:
      return "否决-外省报料";
    default:
      return "审核否决";
  }
}
