#pragma once
// The name hash of animator states and parameters: zlib's CRC-32 of the
// UTF-8 name, as a signed 32-bit value, so hashes authored elsewhere with
// the same rule match ours.

#include <cstdint>
#include <string_view>

namespace engine {

int32_t AnimatorHashOf(std::string_view name);

}  // namespace engine
