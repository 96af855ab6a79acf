#pragma once
// The effect slots a skill's events fill (a unit's, a cannon's): ending one
// slot's effect lets its particles play out for up to a bounded time, or
// sends an attached bullet back to the pool at once.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"

namespace action_particles {

// One effect slot: the object it holds and, when that is a pooled bullet,
// the launch it holds it for. The bullet may end on its own and fly again
// for another shot; the slot then no longer owns it.
class Slot {
public:
    Slot& operator=(engine::Transform* held);  // holds `held` at its current launch
    Slot& operator=(std::nullptr_t) { return *this = static_cast<engine::Transform*>(nullptr); }
    engine::Transform* Get() const { return m_Held.Get(); }
    explicit operator bool() const { return bool(m_Held); }
    uint32_t launch() const { return m_Launch; }

private:
    engine::Ref<engine::Transform> m_Held;  // the effect or bullet object
    uint32_t m_Launch = 0;                  // the bullet's launch count when it was put here
};

// Ends the effect held in `slot` and empties the slot. With `emitOff` and a
// window (min < max) its particle systems stop emitting and the object lives
// on for their longest lifetime within [min, max]; otherwise for `min`. A
// bullet is sent back to the pool with its life end cancelled, and only
// when it is still at the launch the slot holds: one parked or flying for
// another shot is only forgotten.
void ClearSlot(Slot& slot, float minRemainLife, float maxRemainLife, bool detachParent, bool emitOff);

// Slot `fxSlot` of `slots`, or every filled slot (emitting off) for a
// negative one; a slot beyond the array is ignored.
template <size_t N>
void Clear(std::array<Slot, N>& slots, int fxSlot, float minRemainLife, float maxRemainLife,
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
