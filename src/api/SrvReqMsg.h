#pragma once
#include <memory>
#include <string>

#include "api/SrvResponseDelegate.h"

// Base of every request message ("Srv" + call name + "ReqMsg"). Each class
// adds its parameters as fields.
class SrvReqMsg {
 public:
  virtual ~SrvReqMsg() = default;
  // The class name, from which the paired response class is found.
  virtual const char* className() const = 0;

  std::string m_requestUrl;
  std::string m_requestMethod;
  // Not owned: a requester that has gone away simply gets no answer.
  std::weak_ptr<SrvResponseDelegate> m_delegate;
};

#define LANXI_MESSAGE_CLASS(Name) \
  const char* className() const override { return #Name; }
