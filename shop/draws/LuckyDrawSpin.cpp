/*
 * Advances the disc's angle through its two moving phases, one Step per frame, and reports the end
 * of a spin once. Start must come first, because a fresh object rests in Stopped, where Step
 * returns false.
 */
#include "shop/draws/LuckyDrawSpin.h"

#include <algorithm>

void LuckyDrawSpin::Start(int32_t target) {
    m_Target = target;
    m_Phase = Phase::Fast;
    m_Angle = 0;
    m_Time = 0;
}

bool LuckyDrawSpin::Step(float deltaTime) {
    const float dt = std::max(0.0f, deltaTime);
    if (m_Phase == Phase::Fast) {
        if (m_Angle < FAST_TURNS_DEG) {
            const float speed =
                m_Time <= 1.0f ? FAST_SPEED : FAST_SPEED - (FAST_SPEED - SLOW_SPEED) * std::min(1.0f, (m_Time - 1.0f) / 3.0f);
            m_Angle += speed * dt;
            m_Time += dt;
            return false;
        }
        m_Angle = 0;
        m_Phase = Phase::Stopping;
    }
    if (m_Phase == Phase::Stopping) {
        const float stop = StopAngle(m_Target);
        if (m_Angle < stop) {
            // Target 7 stops at 45, so its whole stopping phase runs at LAST_SPEED.
            m_Angle += (stop - m_Angle > 90.0f ? SLOW_SPEED : LAST_SPEED) * dt;
            return false;
        }
        m_Phase = Phase::Stopped;
        return true;
    }
    return false;
}
