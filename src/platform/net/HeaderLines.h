#pragma once
#include <string_view>

#include "platform/net/HttpRequest.h"

namespace net {

// Reads one line of an answer's header block as the transfer gets it (with
// its line break) into `headers`: "Name: value" adds the pair, the value
// without the blanks around it; a status line starts the headers of a new
// answer (after a "100 Continue", say); any other line adds nothing.
void readHeaderLine(std::string_view line, Headers& headers);

}  // namespace net
