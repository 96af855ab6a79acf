/*
 * Keeps the single notice list that listeners and tests share.
 */
#include "PhysicsFixture.h"

namespace physicstest {

std::vector<std::string>& Heard() {
    // Built on first call, it outlives each test's Application.
    static std::vector<std::string> heard;
    return heard;
}

}  // namespace physicstest
