#pragma once
// The component clock: a count that grows whenever an object is marked
// destroyed, a component is added to an object or a component's enabled
// flag changes. A reader that keeps what it found among components (a
// canvas's root canvas) keeps the count it saw and trusts its finding while
// the count is unchanged. Main thread only, like the objects it counts.

#include <cstdint>

namespace engine {

uint64_t LastComponentStamp();
void MarkComponentsChanged();

}  // namespace engine
