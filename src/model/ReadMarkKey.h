#pragma once
#include <string>

#include "model/SrvData.h"

// The key a read mark of an item is kept under: "featureid_<featureId>" for a
// news item that opens a topic, "news_<m_id>" for any other news item and
// "disclose_<m_id>" for a tip.
std::string ReadMarkKey(const SrvData& item);
