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
// - With an egg model (m_ModelAnimation), Prepare also shows it posed at
//   time 0 of "move2", and Animate plays "move" (mode 1) or "move2" and
//   starts the particle systems of group 1 or 2 (gathered at creation; none
//   plays on its own). ShowInvItem hides the rare marker and shows the prize;
//   HideDisplay cancels a pending reveal, hides the prize, stops and hides
//   the model; MoveTo(target, delay) starts the fly-to after the delay and
//   hides the egg 0.1 s after that.

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "ui/widgets/AnimMoveTo.h"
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
    engine::Ref<engine::Animation> m_ModelAnimation;        // the egg model with its clips "move" and "move2"
    engine::Ref<engine::GameObject> m_ParticleEffect1;      // particles of the long opening
    engine::Ref<engine::GameObject> m_ParticleEffect2;      // particles of the short opening
    engine::Ref<AnimMoveTo> m_AnimMoveTo;                   // the fly-to effect
    std::vector<engine::Ref<engine::ParticleSystem>> m_ParticleList1;  // the systems under each group
    std::vector<engine::Ref<engine::ParticleSystem>> m_ParticleList2;
    static constexpr const char* LongClip = "move";
    static constexpr const char* ShortClip = "move2";

    void SetBallType(int index);
    void Prepare(int mode);
    void Animate();
    void ShowInvItem();
    void HideDisplay();
    void MoveTo(engine::Transform* target, float delay);
    void OnCreated() override;
    void OnStarted() override;
    int mode() const { return m_Mode; }

private:
    engine::Routine Reveal(float seconds);
    engine::Routine Fly(engine::Ref<engine::Transform> target, float delay);
    const char* OpenState() const { return m_Mode == LongOpenMode ? LongOpenState : ShortOpenState; }

    int m_Mode = 0;                  // the stored mode
    engine::RoutineHandle m_Opening; // the reveal under way
};
