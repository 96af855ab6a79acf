// Feeds arbitrary stored text to the input map reader: it never throws, and
// a map read from any text writes map text that reads back to the same map
// (names without "=(" and targets without ");", as every map read has).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/input/InputMapper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    InputMapper::Map map;
    try {
        InputMapper::loadDictionary(map, text);
    } catch (...) {
        std::abort();  // reading stored text never throws
    }
    for (const auto& [name, target] : map)
        if (name.empty() || name.find("=(") != std::string::npos || target.find(");") != std::string::npos)
            std::abort();
    InputMapper::Map back;
    InputMapper::loadDictionary(back, InputMapper::saveDictionary(map));
    if (back != map) std::abort();
    return 0;
}
