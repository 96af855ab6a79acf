/*
 * Drives the time scale through a pause and a slow motion on the real-time clock, and logs the
 * state of several effects every half second. OnLateFrame first applies a due time scale step,
 * then calls Tell, so the line for 1 s already shows the banner after its reset. The canvas
 * particle counts take a detour: Tell raises m_CanvasDue and the following OnFrame reads them.
 */
#include "FxPauseScript.h"

#include <cstdio>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "fx/battle/UVScrollerRawImage.h"
#include "fx/ui/CanvasParticleGraphic.h"
#include "engine/ui/RawImage.h"

BD_REGISTER_TYPE(FxPauseScript)

void FxPauseScript::Reflect(engine::TypeBuilder<FxPauseScript>& type) {
    type.Base<engine::Component>()
        .Field("m_CanvasParticles", &FxPauseScript::m_CanvasParticles)
        .Field("m_Banner", &FxPauseScript::m_Banner)
        .Field("m_Realtime", &FxPauseScript::m_Realtime)
        .Field("m_Wiggle", &FxPauseScript::m_Wiggle)
        .Field("m_CachedEffect", &FxPauseScript::m_CachedEffect);
}

namespace {

std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

constexpr float kHalf = 0.5f;      // seconds between lines
constexpr float kEpsilon = 1e-4f;  // a frame at a line's time counts as at it

}  // namespace

// Starts from normal speed whatever scale was in force before.
void FxPauseScript::OnStarted() { engine::Time::SetTimeScale(1); }

void FxPauseScript::OnFrame() {
    if (!m_CanvasDue) return;
    m_CanvasDue = false;
    for (const engine::Ref<CanvasParticleGraphic>& g : m_CanvasParticles) {
        const CanvasParticleGraphic* graphic = g.Get();
        if (!graphic) continue;
        const int n = graphic->sourceParticleSystem ? graphic->sourceParticleSystem->particleCount() : 0;
        engine::Log::Info("fx: canvas particles " + std::to_string(n) + " vertices " +
                          std::to_string(graphic->mesh().vertexCount()));
    }
}

void FxPauseScript::OnLateFrame() {
    const float now = engine::Time::realtimeSinceStartup();
    if (!m_CachedGone && !m_CachedEffect) {
        m_CachedGone = true;
        engine::Log::Info("fx: cached effect destroyed at " + Fixed(now));
    }
    // The pause, then the slow motion.
    if (m_Step == 0 && now + kEpsilon >= 1) {
        m_Step = 1;
        engine::Time::SetTimeScale(0);
        if (UVScrollerRawImage* banner = m_Banner.Get()) {
            banner->Reset();
            banner->Play();
        }
    } else if (m_Step == 1 && now + kEpsilon >= 4) {
        m_Step = 2;
        engine::Time::SetTimeScale(0.5f);
    }
    // One line set per frame, stamped with its nominal time and not the frame's. With m_Told at 2
    // the next is due at 1.5, and a frame at 1.52 logs "at 1.50". After a long frame, the missed
    // half seconds follow one by one on the next frames, with the values of those frames.
    if (now + kEpsilon >= kHalf * static_cast<float>(m_Told + 1)) {
        ++m_Told;
        Tell(kHalf * static_cast<float>(m_Told));
    }
}

void FxPauseScript::Tell(float at) {
    const std::string when = " at " + Fixed(at);
    // m_Told was already raised by the caller, so 1 means the 0.5 s line.
    m_CanvasDue = m_Told == 1;
    if (const UVScrollerRawImage* banner = m_Banner.Get(); banner && banner->image)
        engine::Log::Info("fx: banner uv x " + Fixed(banner->image->uvRect().x) + when);
    if (const engine::ParticleSystem* ps = m_Realtime.Get())
        engine::Log::Info("fx: realtime particles time " + Fixed(ps->time()) + when);
    if (const engine::Transform* w = m_Wiggle.Get()) {
        const engine::Vector3 p = w->localPosition();
        engine::Log::Info("fx: wiggle " + Fixed(p.x) + " " + Fixed(p.y) + " " + Fixed(p.z) + when);
    }
}
