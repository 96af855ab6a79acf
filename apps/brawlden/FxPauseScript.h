#pragma once
// FxPauseScript — the effects-on-pause scene's script and narrator. The
// game runs at time scale 1 until 1 s, stands still (time scale 0) from
// 1 s to 4 s and runs at half speed from 4 s; at 1 s it resets and plays
// the skill banner's scroller, as the campaign's skill name banner does
// when it pauses the game. Every time is real time since start-up, the
// clock the scrollers and real-time effects follow.
//
// Lines, each half second from 0.5 s (the canvas particles once, after
// 0.5 s, as the last canvas update drew them; the cached effect once, on
// the first frame it is gone):
//   fx: canvas particles <n> vertices <v>        each interface particle graphic
//   fx: banner uv x <x> at <t>
//   fx: realtime particles time <s> at <t>       the real-time system's simulated seconds
//   fx: wiggle <x> <y> <z> at <t>                the wiggling object's local position
//   fx: cached effect destroyed at <t>

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Transform.h"
#include "engine/render/ParticleSystem.h"

class CanvasParticleGraphic;
class UVScrollerRawImage;

class FxPauseScript : public engine::Component {
    BD_REFLECT_OBJECT(FxPauseScript)
public:
    std::vector<engine::Ref<CanvasParticleGraphic>> m_CanvasParticles;  // told once at 0.5 s
    engine::Ref<UVScrollerRawImage> m_Banner;                      // the skill banner's scroller
    engine::Ref<engine::ParticleSystem> m_Realtime;                // the real-time particle system
    engine::Ref<engine::Transform> m_Wiggle;                       // the wiggling object
    engine::Ref<engine::GameObject> m_CachedEffect;                // the one-shot effect

    // Before every other component: its frame reads the last canvas update
    // before any particle moves, its late frame the frame's updates.
    int ClassOrder() const override { return -200; }
    void OnStarted() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    void Tell(float now);
    int m_Step = 0;           // time scale steps done
    int m_Told = 0;           // half seconds told
    bool m_CachedGone = false;  // the cached effect's end was told
    bool m_CanvasDue = false;   // the canvas particles are told next frame
};
