#pragma once
// Zestrun::Wiggle and Zestrun::WiggleAdvance — move (and for the advanced
// one, scale and turn) an object back and forth towards random targets.
//
// A swing from start S towards target T = S + (r1 distance.x, r2 distance.y,
// r3 distance.z), each r uniform in -1..1, lasts `speed` seconds of game
// time: at t = elapsed / speed the curve gives a; before half-way the value
// blends S to T by 2a, from half-way T back to S by 2(a - 0.5) (clamped to
// 0..1), and at the end a new target is picked. So with a straight curve
// the object goes out to T and back once per swing, and it stands still
// while the game does. They write on every frameInterval-th frame (below 1
// counts as 1, with one warning per component) and switch themselves off
// while their renderer is seen by no camera, on again when it is, when
// their auto-enable flag is set.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "fx/arena/ZestrunVisibilitySwitch.h"

namespace Zestrun {

class Wiggle : public engine::Component, public VisibilitySwitch<Wiggle> {
    BD_REFLECT_OBJECT(Wiggle)
public:
    engine::AnimationCurve curve;  // over normalised swing time 0..1
    engine::Vector3 distance;      // the largest offset on each axis
    float speed = 1;               // seconds per swing
    bool autoEnableFlag = true;    // follows its renderer's visibility
    int32_t frameInterval = 3;     // moves on every n-th frame
    engine::Vector3 startPos;      // S
    engine::Vector3 toPos;         // T
    float timeStart = 0;           // game time the swing began
    int32_t frameCount = 0;        // frames counted

    // Puts the object back at startPos.
    void ResetToStartPos();

    void OnStarted() override;
    void OnFrame() override;
    bool AutoEnables() const { return autoEnableFlag; }

private:
    bool m_WarnedInterval = false;  // an interval below 1 was reported
};

class WiggleAdvance : public engine::Component, public VisibilitySwitch<WiggleAdvance> {
    BD_REFLECT_OBJECT(WiggleAdvance)
public:
    // One swinging vector: a position, a scale or Euler angles (degrees).
    class WiggleSetting {
        BD_REFLECT_RECORD(WiggleSetting)
    public:
        bool m_Enable = false;           // written each interval
        engine::AnimationCurve m_Curve;  // over normalised swing time 0..1
        engine::Vector3 m_Distance;      // the largest offset on each axis
        float m_Speed = 1;               // seconds per swing
        int32_t m_FrameInterval = 3;     // written on every n-th frame
        engine::Vector3 m_StartPos;      // S
        engine::Vector3 m_ToPos;         // T
        float m_TimeStart = 0;           // game time the swing began

        // Starts from `start` and picks a target.
        void Init(const engine::Vector3& start);
        void RandomToPos();
        // The value now (picks a new target when the swing is over).
        engine::Vector3 Evaluate();
    };

    WiggleSetting m_PositionSetting;  // the local position
    WiggleSetting m_ScaleSetting;     // the local scale
    WiggleSetting m_RotationSetting;  // the local rotation, as Euler angles
    bool m_AutoEnableFlag = true;     // follows its renderer's visibility
    int32_t m_FrameCount = 0;         // frames counted, shared by the settings

    void OnStarted() override;
    void OnFrame() override;
    bool AutoEnables() const { return m_AutoEnableFlag; }

private:
    bool m_WarnedInterval = false;  // an interval below 1 was reported
};

// The swing's target: start + each axis of `distance` x a draw in -1..1.
engine::Vector3 WiggleTarget(const engine::Vector3& start, const engine::Vector3& distance);
// The swing's value now (S, T, swing start and period; a new target and
// start when the swing is over).
engine::Vector3 WiggleSwing(const engine::AnimationCurve& curve, const engine::Vector3& start, engine::Vector3& target,
                            const engine::Vector3& distance, float& timeStart, float period);

}  // namespace Zestrun
