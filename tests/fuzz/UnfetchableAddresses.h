#pragma once
// Makes every picture address of a fuzz input unfetchable: each "http" (in
// any case) loses its scheme, so no input reaches the network and every
// picture download fails at once.

#include <cctype>
#include <cstddef>
#include <string>

namespace fuzz_input {

inline void BreakHttpSchemes(std::string& text) {
    for (size_t i = 0; i + 4 <= text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) == 'h' &&
            std::tolower(static_cast<unsigned char>(text[i + 1])) == 't' &&
            std::tolower(static_cast<unsigned char>(text[i + 2])) == 't' &&
            std::tolower(static_cast<unsigned char>(text[i + 3])) == 'p')
            text[i + 1] = 'x';
}

}  // namespace fuzz_input
