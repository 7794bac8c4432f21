#pragma once

namespace portalsim {

// The HTTP library hands handlers no socket, so the simulator finds the
// server side of a loopback connection by its two ports to cut it: the
// client then sees a transport error instead of an answer.
bool cutConnection(int localPort, int remotePort);

// Cuts every connection accepted on localPort (idle keep-alive connections
// would otherwise hold the server's workers until their time-out).
void cutAllConnections(int localPort);

}  // namespace portalsim
