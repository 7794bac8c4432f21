#pragma once
#include <memory>
#include <string>

#include "api/SrvRespMsg.h"

// Feeds an answer body to a fresh response message as a good HTTP 200 would.
template <class Resp>
std::shared_ptr<Resp> parseAnswer(const std::string& body) {
  auto resp = std::make_shared<Resp>();
  resp->parseJsonWithJsonString(body, 200, SrvRespMsg::kNoFailure);
  return resp;
}

// The records of m_data as their own class.
template <class Record>
std::shared_ptr<Record> recordAt(const std::shared_ptr<SrvRespMsg>& resp, std::size_t i) {
  return i < resp->m_data.size() ? std::dynamic_pointer_cast<Record>(resp->m_data[i]) : nullptr;
}
