/*
 * Sends a framed message on a socket: a header with the kind and the total length of all pieces,
 * then each piece in turn.
 */
#include "platform/pagewire/PageWire.h"

#include <sys/socket.h>

#include <cerrno>

namespace web {

namespace {

bool sendAll(int socket, const char* data, std::size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE; an interrupted send
    // is retried, and a zero or failed send ends it.
    const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

}  // namespace

bool sendMessage(int socket, std::uint32_t kind, std::initializer_list<std::string_view> pieces) {
  WireHeader header{kind, 0};
  for (const std::string_view piece : pieces) header.size += piece.size();
  if (!sendAll(socket, reinterpret_cast<const char*>(&header), sizeof header)) return false;
  for (const std::string_view piece : pieces) {
    if (!sendAll(socket, piece.data(), piece.size())) return false;
  }
  return true;
}

}  // namespace web
