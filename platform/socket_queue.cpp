/*
 * Asks Linux through the SIOCOUTQ ioctl how much of the send queue is unacknowledged; failures
 * give 0.
 */
#include "platform/socket_queue.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>

namespace platform {

std::size_t TcpUnacknowledgedBytes(long long descriptor) {
  if (descriptor < 0) return 0;
  int queued = 0;
  if (ioctl(static_cast<int>(descriptor), SIOCOUTQ, &queued) != 0 || queued < 0) return 0;
  return static_cast<std::size_t>(queued);
}

}  // namespace platform
