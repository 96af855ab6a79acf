/*
 * Keeps the recorders' shared journal in a function-local static, created on first use.
 */
#include "ModuleFixture.h"

namespace ui_test {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

}  // namespace ui_test
