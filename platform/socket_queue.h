// What the system still holds of the bytes written to a TCP socket.
#pragma once

#include <cstddef>

namespace platform {

// The bytes written to the connected TCP socket `descriptor` that the peer has
// not yet acknowledged (sent or not); 0 for a descriptor that is no such socket.
std::size_t TcpUnacknowledgedBytes(long long descriptor);

}  // namespace platform
