/*
 * Finds this process's own sockets by listing /proc/self/fd and comparing each descriptor's local
 * and peer ports. Matches are ended with shutdown(SHUT_RDWR), which stops both directions but
 * leaves the descriptor open for its owner. Only port numbers are compared, never addresses.
 */
#include "portal-sim/ConnectionCutter.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <vector>

namespace portalsim {

namespace {

int portOf(const sockaddr_storage& addr) {
  // Ports are stored in network byte order; families other than IPv4 and IPv6 give -1, which
  // matches no port.
  if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(addr).sin_port);
  if (addr.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(addr).sin6_port);
  return -1;
}

// Accepted sockets of localPort; remotePort < 0 matches any peer.
bool matches(int fd, int localPort, int remotePort) {
  sockaddr_storage local{}, peer{};
  socklen_t localLen = sizeof local, peerLen = sizeof peer;
  // Descriptors that are not sockets fail getsockname and are skipped. A listening socket has no
  // peer, so getpeername fails and it is never cut.
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0) return false;
  if (portOf(local) != localPort) return false;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) return false;
  return remotePort < 0 || portOf(peer) == remotePort;
}

std::vector<int> openDescriptors() {
  std::vector<int> fds;
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return fds;
  // Listing the directory opens a descriptor of its own, which shows up in the listing and is left
  // out.
  const int own = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const int fd = std::atoi(entry->d_name);
    if (fd != own) fds.push_back(fd);
  }
  closedir(dir);
  return fds;
}

}  // namespace

bool cutConnection(int localPort, int remotePort) {
  for (const int fd : openDescriptors()) {
    if (matches(fd, localPort, remotePort)) {
      // Only the first match is cut, even if more share both ports.
      shutdown(fd, SHUT_RDWR);
      return true;
    }
  }
  return false;
}

void cutAllConnections(int localPort) {
  for (const int fd : openDescriptors()) {
    if (matches(fd, localPort, -1)) shutdown(fd, SHUT_RDWR);
  }
}

}  // namespace portalsim
