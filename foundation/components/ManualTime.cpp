/*
 * Keeps one shared clock that a single registered component steps from its frame and physics
 * callbacks. The static methods reach it through Values, which starts it on first use, so they
 * work before a component exists. Each kind of step remembers its own previous time, but both
 * write the same current time, span and delta.
 */
#include "foundation/components/ManualTime.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(ManualTime)

void ManualTime::Reflect(engine::TypeBuilder<ManualTime>& type) { type.Base<engine::Component>(); }

ManualTime::Clock& ManualTime::Values() {
    Clock& c = *s_Clock;
    if (!c.started) {
        c.started = true;
        c.latestTime = engine::DateTime::Now();
        c.latestTimeSpan = engine::TimeSpan::Zero();
        c.latestDeltaTime = 0.0f;
        // Both steps count from this moment, so the first span is the time since first use.
        c.latestUpdateFrameTime = c.latestTime;
        c.latestFixedFrameTime = c.latestTime;
    }
    return c;
}

engine::DateTime ManualTime::time() { return Values().latestTime; }
engine::TimeSpan ManualTime::timespan() { return Values().latestTimeSpan; }
float ManualTime::deltaTime() { return Values().latestDeltaTime; }
engine::DateTime ManualTime::latestUpdateFrameTime() { return Values().latestUpdateFrameTime; }
engine::DateTime ManualTime::latestFixedFrameTime() { return Values().latestFixedFrameTime; }

void ManualTime::markFrame() {
    Clock& c = Values();
    const engine::DateTime now = engine::DateTime::Now();
    // Subtract before the old time is overwritten. With frames at 10.00 s and 10.02 s the span is
    // 0.02 s, even if a physics step ran at 10.01 s.
    c.latestTimeSpan = now - c.latestUpdateFrameTime;
    c.latestUpdateFrameTime = c.latestTime = now;
    c.latestDeltaTime = static_cast<float>(c.latestTimeSpan.TotalSeconds());
}

void ManualTime::markFixedFrame() {
    Clock& c = Values();
    const engine::DateTime now = engine::DateTime::Now();
    c.latestTimeSpan = now - c.latestFixedFrameTime;
    c.latestFixedFrameTime = c.latestTime = now;
    c.latestDeltaTime = static_cast<float>(c.latestTimeSpan.TotalSeconds());
}

void ManualTime::setTime(engine::DateTime newCurTime) { Values().latestTime = newCurTime; }

ManualTime* ManualTime::Instance() { return s_Instance->Get(); }

void ManualTime::OnCreated() {
    if (Instance()) {
        engine::Object::Destroy(gameObject());
        return;
    }
    *s_Instance = engine::Ref<ManualTime>(this);
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void ManualTime::OnFrame() {
    // Keeps a duplicate from stepping the clock again in the same frame, which would leave a span
    // near zero.
    if (Instance() == this) markFrame();
}

void ManualTime::OnPhysicsStep() {
    if (Instance() == this) markFixedFrame();
}

void ManualTime::OnDestroyed() {
    // A duplicate being destroyed must not unregister the real one.
    if (Instance() == this) *s_Instance = engine::Ref<ManualTime>();
}
