// What every system's sockets share: an address in network order written as
// its dotted text.
#include <string>

#include "os/socket.hpp"

namespace tailrun::os {

std::string dotted_address(uint32_t address) {
  const auto* b = reinterpret_cast<const uint8_t*>(&address);
  return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
         std::to_string(b[3]);
}

}  // namespace tailrun::os
