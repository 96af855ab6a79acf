#pragma once
// InputDemo — the input demo's script and narrator. Over six seconds it
// drags and then flicks the campaign stick, taps a button that asks for
// the negative click sound and carries the reporting click hook, moves a
// game-pad axis and lets it go, and long-presses an arena button under the
// arena's event system. It logs what the scene's bound events report (the
// stick, the pad, the click sound it plays) and, once, the audio recorder's
// one-shots, the log service's button reports, the drag threshold and the
// canvas scaler's match.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector2.h"
#include "ui/input/CanvasScalerByRatio.h"

class InputDemo : public engine::Component {
    BD_REFLECT_OBJECT(InputDemo)
public:
    engine::Ref<engine::GameObject> m_CampaignSystem;  // the campaign event system (active first)
    engine::Ref<engine::GameObject> m_ArenaSystem;     // the arena event system (for the long press)
    engine::Ref<engine::GameObject> m_ArenaButton;     // the button with a long-press function
    engine::Ref<engine::AudioSource> m_Source;         // plays the click sounds
    engine::Ref<engine::AudioClip> m_NegativeClip;     // the negative click
    engine::Ref<CanvasScalarAspectRatio> m_Scaler;     // the canvas's scaler

    void OnStarted() override;
    void OnFrame() override;

    // Bound in the scene.
    void StickPressed();
    void StickReleased();
    void StickValue(engine::Vector2 value);
    void StickQuickDrag(engine::Vector2 value);
    void PadValue(engine::Vector2 value);
    void PlayNegativeClick();

private:
    int m_Frame = 0;                        // frames since the start
    engine::Vector2 m_LastStick{-9, -9};    // the last stick value logged
};
