#pragma once
// engine::RoutineHandle — names one started routine.
//
// An opaque (slot, generation) pair into the routine scheduler. Every start
// takes a new generation from one process-wide count, so an old handle
// reads as not running instead of naming a later routine in its slot, even
// one of a later Application.

#include <cstdint>

namespace engine {

class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(uint32_t index, uint32_t generation) : m_Index(index), m_Generation(generation) {}

    // False for the empty handle (a routine that could not be started).
    explicit operator bool() const { return m_Index != 0; }
    // True while the routine has neither ended nor been stopped.
    bool IsRunning() const;

    uint32_t Index() const { return m_Index; }
    uint32_t Generation() const { return m_Generation; }

    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    uint32_t m_Index = 0;       // scheduler slot; 0 = empty handle
    uint32_t m_Generation = 0;  // generation taken when started
};

}  // namespace engine
