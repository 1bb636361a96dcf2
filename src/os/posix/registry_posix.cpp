// POSIX systems have neither a registry nor a clipboard of this kind; the
// registry and clipboard objects say so before they ask for them.
#include "os/registry.hpp"

namespace tailrun::os {

std::unique_ptr<Registry> open_registry() { return nullptr; }

Clipboard* system_clipboard() { return nullptr; }

}  // namespace tailrun::os
