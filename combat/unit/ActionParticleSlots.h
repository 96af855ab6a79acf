#pragma once
// The effect slots a skill's events fill (a unit's, a cannon's): ending one
// slot's effect lets its particles play out for up to a bounded time, or
// sends an attached bullet back to the pool at once.

#include <array>
#include <cstddef>

#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"

namespace action_particles {

// Ends the effect held in `slot` and empties the slot. With `emitOff` and a
// window (min < max) its particle systems stop emitting and the object lives
// on for their longest lifetime within [min, max]; otherwise for `min`.
void ClearSlot(engine::Ref<engine::Transform>& slot, float minRemainLife, float maxRemainLife, bool detachParent,
               bool emitOff);

// Slot `fxSlot` of `slots`, or every filled slot (emitting off) for a
// negative one; a slot beyond the array is ignored.
template <size_t N>
void Clear(std::array<engine::Ref<engine::Transform>, N>& slots, int fxSlot, float minRemainLife, float maxRemainLife,
           bool detachParent, bool emitOff) {
    if (fxSlot < 0) {
        for (auto& slot : slots)
            if (slot) ClearSlot(slot, minRemainLife, maxRemainLife, detachParent, true);
        return;
    }
    if (static_cast<size_t>(fxSlot) >= N) return;
    ClearSlot(slots[static_cast<size_t>(fxSlot)], minRemainLife, maxRemainLife, detachParent, emitOff);
}

}  // namespace action_particles
