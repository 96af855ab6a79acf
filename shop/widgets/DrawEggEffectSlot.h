#pragma once
// DrawEggEffectSlot — one egg of a reward presentation: its ball, a rare
// marker, the opening animation and the prize slot it reveals.
//
// Rules it keeps:
// - SetBallType(i) gives the ball renderer the material at i (an index
//   outside the list keeps the material) and shows the rare marker for i > 0.
// - Prepare(mode) stops any opening under way, puts the animator on the
//   first frame of its opening state (the long one in LongOpenMode, the
//   short one in any other), held, hides the prize slot and stores the mode.
// - Animate plays the opening; the prize slot shows LongRevealSeconds after
//   it in mode 1, ShortRevealSeconds in any other mode (game time).
// - m_InvItem is the prize slot, a template until an owner makes a copy of
//   it the prize slot; without a slot or animator the timings still run.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "ui/widgets/UIInvItemSlot.h"

class DrawEggEffectSlot : public engine::Component {
    BD_REFLECT_OBJECT(DrawEggEffectSlot)
public:
    static constexpr int LongOpenMode = 1;               // the long opening
    static constexpr int ShortOpenMode = 10;             // the short opening
    static constexpr float LongRevealSeconds = 1.2f;     // prize after the long opening starts
    static constexpr float ShortRevealSeconds = 0.3f;    // prize after any other opening starts
    static constexpr const char* LongOpenState = "Open";        // animator state of the long opening
    static constexpr const char* ShortOpenState = "OpenShort";  // and of the short one

    engine::Ref<UIInvItemSlot> m_InvItem;                   // the prize slot
    engine::Ref<engine::Renderer> m_BallRenderer;           // the egg's ball
    std::vector<engine::Ref<engine::Material>> m_BallMaterials;  // ball look by type
    engine::Ref<engine::GameObject> m_RareMarker;           // shown for a rare ball
    engine::Ref<engine::Animator> m_Animator;               // plays the opening

    void SetBallType(int index);
    void Prepare(int mode);
    void Animate();
    int mode() const { return m_Mode; }

private:
    engine::Routine Reveal(float seconds);
    const char* OpenState() const { return m_Mode == LongOpenMode ? LongOpenState : ShortOpenState; }

    int m_Mode = 0;                  // the stored mode
    engine::RoutineHandle m_Opening; // the reveal under way
};
