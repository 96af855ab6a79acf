/*
 * Hashes a name's bytes with zlib's CRC-32 and narrows the uLong result to a signed 32-bit value.
 */
#include "engine/anim/AnimatorHash.h"

#include <zlib.h>

namespace engine {

int32_t AnimatorHashOf(std::string_view name) {
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(name.data()),
                            static_cast<uInt>(name.size()));
    return static_cast<int32_t>(static_cast<uint32_t>(crc));
}

}  // namespace engine
