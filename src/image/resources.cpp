/*
 * Copies one resource's bytes into the scratch stream without moving the code stream, and maps
 * resource numbers to the length-field positions the loader recorded.
 */
#include "image/resources.hpp"

#include <string>
#include <vector>

namespace tailrun {

CodeStream& read_resource_at(Runtime& rt, int64_t position) {
  const int64_t saved = rt.code.position();
  rt.code.set_position(position);
  int32_t n = 0;
  // A failed read leaves n at 0, and a length running past the image gives empty text, so either
  // way the scratch stream ends up empty.
  rt.code.read(n);
  std::string bytes = rt.code.read_text(n);
  rt.resource_scratch.assign(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  rt.code.set_position(saved);
  return rt.resource_scratch;
}

int32_t resource_position(const Runtime& rt, double k) {
  // The negated test also rejects NaN; with three resources, k = 2.7 passes and the cast truncates
  // it to entry 2.
  if (!(k >= 0) || k >= rt.layout.resource_count) return 0;
  return rt.layout.resources[static_cast<int>(k)];
}

}  // namespace tailrun
