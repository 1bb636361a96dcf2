// The objects of the registry kind: each holds its own view of the system
// registry (root key, open key). Made only where the system has a registry.
#pragma once

#include <memory>

#include "objects/object_model.hpp"
#include "os/registry.hpp"

namespace tailrun {

class RegistryObject final : public Object {
 public:
  explicit RegistryObject(std::unique_ptr<os::Registry> r)
      : Object(kRegistryKind), registry(std::move(r)) {}
  std::unique_ptr<os::Registry> registry;
};

}  // namespace tailrun
