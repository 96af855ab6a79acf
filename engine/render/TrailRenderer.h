#pragma once
// engine::TrailRenderer — a trail behind a moving object: how long its
// points last, and whether it is adding points. Nothing is drawn.

#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
    BD_REFLECT_OBJECT(TrailRenderer)
public:
    float time() const { return m_Time; }
    void SetTime(float seconds) { m_Time = seconds; }
    bool emitting() const { return m_Emitting; }
    void SetEmitting(bool on) { m_Emitting = on; }
    // Drops the points so far (a bullet taken from a pool starts without a tail).
    void Clear() { ++m_Clears; }
    int clearCount() const { return m_Clears; }

    float m_Time = 5;         // seconds a point lasts
    bool m_Emitting = true;   // adds points as the object moves

private:
    int m_Clears = 0;  // Clear calls, for tests and the runner's dump
};

}  // namespace engine
