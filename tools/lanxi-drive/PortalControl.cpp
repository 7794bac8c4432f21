/*
 * Turns a script's fail step into a JSON request for the portal simulator running in another
 * process. step reads the endpoint, the kind with an optional "=number" and an optional count of
 * times, builds the body and hands it to post. post splits the --portal address into the client's
 * scheme-and-host and a base path, then posts to "<base>/__sim/<what>" with five-second connect
 * and read timeouts. "fail reset" posts an empty object to "reset" instead.
 */
#include "lanxi-drive/PortalControl.h"

#include <httplib.h>

#include <sstream>

#include "platform/foundation/Json.h"
#include "portal-sim/SimControl.h"

namespace {

// The member that the number after "=" sets, by kind.
const char* valueMember(const std::string& kind) {
  // Any other kind gives null, which step reads as a kind that takes no number, so "timeout=3" is
  // refused with the usage text.
  if (kind == "status") return "status";
  if (kind == "retcode") return "code";
  if (kind == "delay") return "delay_ms";
  return nullptr;
}

// What a fail step takes: every kind the simulator knows, with the number
// some of them take after "=".
std::string usage() {
  std::string kinds;
  for (const std::string& kind : portalsim::failureKinds()) {
    kinds += (kinds.empty() ? "" : "|") + kind;
    // Only the kinds valueMember knows get a hint: "[=<ms>]" for delay and "[=<code>]" for status
    // and retcode.
    if (valueMember(kind)) kinds += kind == "delay" ? "[=<ms>]" : "[=<code>]";
  }
  return "expected: fail <endpoint or pattern> " + kinds + " [times], or fail reset";
}

}  // namespace

bool PortalControl::step(const std::string& rest, std::string& error) const {
  std::istringstream in(rest);
  std::string endpoint, kind;
  // Stays -1 and is sent as such when no count follows the kind.
  int times = -1;
  in >> endpoint >> kind;
  if (endpoint == "reset" && kind.empty()) return post("reset", "{}", error);
  if (endpoint.empty() || kind.empty()) return error = usage(), false;
  // After the kind there may be nothing or exactly one integer: "fail /a status 2" passes, while
  // "fail /a status two" and "fail /a status 2 x" get the usage text.
  if (!(in >> std::ws).eof() && (!(in >> times) || !(in >> std::ws).eof())) return error = usage(), false;
  foundation::Json body{{"endpoint", endpoint}, {"kind", kind}, {"times", times}};
  // "status=503" becomes kind "status" with member "status" set to 503; "delay=" fails on the
  // empty value and "delay=5ms" because strtol stops before the end.
  if (const auto equals = kind.find('='); equals != std::string::npos) {
    const char* member = valueMember(kind.substr(0, equals));
    const std::string value = kind.substr(equals + 1);
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    if (!member || value.empty() || *end) return error = usage(), false;
    body["kind"] = kind.substr(0, equals);
    body[member] = number;
  }
  return post("fail", body.dump(), error);
}

bool PortalControl::post(const std::string& what, const std::string& body, std::string& error) const {
  if (portal_.empty()) return error = "no simulator address (--portal)", false;
  // "http://host:port/base/" -> the client's "http://host:port" and the path "/base/".
  const auto hostStart = portal_.find("://");
  const auto pathStart = portal_.find('/', hostStart == std::string::npos ? 0 : hostStart + 3);
  const std::string base = pathStart == std::string::npos ? "/" : portal_.substr(pathStart);
  httplib::Client client(portal_.substr(0, pathStart));
  client.set_connection_timeout(5, 0);
  client.set_read_timeout(5, 0);
  // A slash is added when the base lacks one, so "/base" and "/base/" both post to
  // "/base/__sim/<what>".
  const auto answer = client.Post((base.back() == '/' ? base : base + "/") + "__sim/" + what, body, "application/json");
  // A null answer means no reply came within the timeouts, such as a refused connection.
  if (!answer) return error = "the simulator at " + portal_ + " does not answer", false;
  if (answer->status != 200) return error = "the simulator refused: " + answer->body, false;
  return true;
}
