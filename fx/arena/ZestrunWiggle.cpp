/*
 * Shakes an object around its starting pose by swinging out to a random point and back, again and
 * again. WiggleTarget picks the point and WiggleSwing holds the timing and blending, and both
 * Wiggle and WiggleAdvance use them. Wiggle moves only the position; WiggleAdvance runs three
 * separate settings for position, scale and rotation. The start pose is captured in OnStarted,
 * which must come before any frame is evaluated.
 */
#include "fx/arena/ZestrunWiggle.h"

#include "engine/core/object/Transform.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "fx/arena/ZestrunScrollers.h"

BD_REGISTER_TYPE(Zestrun::Wiggle)
BD_REGISTER_TYPE(Zestrun::WiggleAdvance::WiggleSetting)
BD_REGISTER_TYPE(Zestrun::WiggleAdvance)

namespace Zestrun {

void Wiggle::Reflect(engine::TypeBuilder<Wiggle>& type) {
    type.Base<engine::Component>()
        .Field("curve", &Wiggle::curve)
        .Field("distance", &Wiggle::distance)
        .Field("speed", &Wiggle::speed)
        .Field("autoEnableFlag", &Wiggle::autoEnableFlag)
        .Field("frameInterval", &Wiggle::frameInterval)
        .Method("ResetToStartPos", &Wiggle::ResetToStartPos);
}

void WiggleAdvance::WiggleSetting::Reflect(engine::TypeBuilder<WiggleSetting>& type) {
    type.Field("m_Enable", &WiggleSetting::m_Enable)
        .Field("m_Curve", &WiggleSetting::m_Curve)
        .Field("m_Distance", &WiggleSetting::m_Distance)
        .Field("m_Speed", &WiggleSetting::m_Speed)
        .Field("m_FrameInterval", &WiggleSetting::m_FrameInterval);
}

void WiggleAdvance::Reflect(engine::TypeBuilder<WiggleAdvance>& type) {
    type.Base<engine::Component>()
        .Field("m_PositionSetting", &WiggleAdvance::m_PositionSetting)
        .Field("m_ScaleSetting", &WiggleAdvance::m_ScaleSetting)
        .Field("m_RotationSetting", &WiggleAdvance::m_RotationSetting)
        .Field("m_AutoEnableFlag", &WiggleAdvance::m_AutoEnableFlag);
}

// Each axis has its own draw, so the target lies anywhere in a box around the start: start 5 with
// distance 2 gives 3 to 7. An axis with distance 0 stays still.
engine::Vector3 WiggleTarget(const engine::Vector3& start, const engine::Vector3& distance) {
    const float r1 = engine::Random::Range(-1.0f, 1.0f);
    const float r2 = engine::Random::Range(-1.0f, 1.0f);
    const float r3 = engine::Random::Range(-1.0f, 1.0f);
    return start + engine::Vector3(r1 * distance.x, r2 * distance.y, r3 * distance.z);
}

// `target` and `timeStart` are the caller's state and change when a swing ends. `start` never
// moves, so swings do not wander off.
engine::Vector3 WiggleSwing(const engine::AnimationCurve& curve, const engine::Vector3& start, engine::Vector3& target,
                            const engine::Vector3& distance, float& timeStart, float period) {
    const float now = engine::Time::time();
    const float elapsed = now - timeStart;
    float t = 0;
    // Written as a negation so that a period of 0, or NaN, also lands here and is never divided
    // by. With such a period every call draws a new target and evaluates the curve at 0.
    if (!(elapsed < period)) {  // the swing is over (or has no length): a new one from here
        target = WiggleTarget(start, distance);
        timeStart = now;
    } else {
        t = elapsed / period;
    }
    const float a = curve.Evaluate(t);
    // The first half goes out and the second comes back. With a straight curve, t 0.25 is halfway
    // out, 0.5 at the target and 0.75 halfway back. The half is chosen by t, not by the curve's
    // value, so a curve that is not near 0.5 at mid-time makes the motion jump there.
    if (t < 0.5f) return engine::Vector3::Lerp(start, target, engine::Mathf::Clamp01(2 * a));
    return engine::Vector3::Lerp(target, start, engine::Mathf::Clamp01(2 * (a - 0.5f)));
}

// Valid only after OnStarted has stored startPos. The swing's timer and target are kept, so the
// next write in OnFrame carries on with the same swing.
void Wiggle::ResetToStartPos() { transform()->SetLocalPosition(startPos); }

void Wiggle::OnStarted() {
    startPos = transform()->localPosition();
    toPos = WiggleTarget(startPos, distance);
    timeStart = engine::Time::time();
}

void Wiggle::OnFrame() {
    ++frameCount;
    // An interval of 3 writes on frames 3, 6, 9 and so on. The swing follows the clock, so skipped
    // frames make it coarser but not slower.
    if (frameCount % UsableInterval(frameInterval, m_WarnedInterval, *this) != 0) return;
    transform()->SetLocalPosition(WiggleSwing(curve, startPos, toPos, distance, timeStart, speed));
}


// The start must be stored first, because RandomToPos draws its target around it.
void WiggleAdvance::WiggleSetting::Init(const engine::Vector3& start) {
    m_StartPos = start;
    RandomToPos();
}

void WiggleAdvance::WiggleSetting::RandomToPos() {
    m_ToPos = WiggleTarget(m_StartPos, m_Distance);
    m_TimeStart = engine::Time::time();
}

engine::Vector3 WiggleAdvance::WiggleSetting::Evaluate() {
    return WiggleSwing(m_Curve, m_StartPos, m_ToPos, m_Distance, m_TimeStart, m_Speed);
}

void WiggleAdvance::OnStarted() {
    engine::Transform* t = transform();
    // All three are captured even when switched off, so a setting enabled later already has its
    // start pose.
    m_PositionSetting.Init(t->localPosition());
    m_ScaleSetting.Init(t->localScale());
    m_RotationSetting.Init(t->localEulerAngles());
}

void WiggleAdvance::OnFrame() {
    ++m_FrameCount;
    engine::Transform* t = transform();
    // m_Enable is tested first, so the interval of a disabled setting is never checked or warned
    // about. The settings share one frame count and one warning flag: only the first bad interval
    // met is logged.
    if (m_PositionSetting.m_Enable &&
        m_FrameCount % UsableInterval(m_PositionSetting.m_FrameInterval, m_WarnedInterval, *this) == 0)
        t->SetLocalPosition(m_PositionSetting.Evaluate());
    if (m_ScaleSetting.m_Enable &&
        m_FrameCount % UsableInterval(m_ScaleSetting.m_FrameInterval, m_WarnedInterval, *this) == 0)
        t->SetLocalScale(m_ScaleSetting.Evaluate());
    // Angles are blended as plain degrees and turned into a rotation last, so a swing from 350 to
    // 370 passes through 360 without taking the long way round.
    if (m_RotationSetting.m_Enable &&
        m_FrameCount % UsableInterval(m_RotationSetting.m_FrameInterval, m_WarnedInterval, *this) == 0)
        t->SetLocalRotation(engine::Quaternion::Euler(m_RotationSetting.Evaluate()));
}


}  // namespace Zestrun
