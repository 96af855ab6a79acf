#include "arena/ui/ArenaRandomNames.h"

#include <algorithm>

#include "engine/core/random/Random.h"

namespace Zestrun {

std::string ArenaRandomNames::Draw(std::string_view current) {
    // The names are all distinct, so at most one of them equals `current`
    // and the loop ends with probability one.
    for (;;) {
        const std::string_view name = RANDOM_NAMES[engine::Random::Range(0, static_cast<int>(RANDOM_NAMES.size()))];
        if (name != current) return std::string(name);
    }
}

bool ArenaRandomNames::Contains(std::string_view name) {
    return std::find(RANDOM_NAMES.begin(), RANDOM_NAMES.end(), name) != RANDOM_NAMES.end();
}

}  // namespace Zestrun
