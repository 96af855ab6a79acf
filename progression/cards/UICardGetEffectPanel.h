#pragma once
// UICardGetEffectPanel — the reveal of a newly got or merged character: a
// result card and one material card per material anchor, made once from
// the card template at creation and refilled on every reveal.
//
// Hidden from its first frame on, it stays subscribed to the profile's
// character-added event while it exists, so a Normal character added
// anywhere while its scene is loaded starts a reveal. A reveal restarts the
// panel's animation (deactivated and activated), plays the process sound
// at once and schedules the done sound 2 seconds later. ClosePanel is
// ignored while the animation plays; afterwards it hides the panel, raises
// onPanelClosed and cancels a pending done sound. Each reveal hands the
// walk reporter "reveal: <charInfoId>" (MenuWalkReport).

#include <memory>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "progression/cards/UICardPanel.h"

class CharAttrib;

class UICardGetEffectPanel : public engine::Component {
    BD_REFLECT_OBJECT(UICardGetEffectPanel)
public:
    static constexpr float DONE_SOUND_DELAY = 2.0f;  // seconds from the process sound

    engine::Ref<UICardPanel> m_CardTemplate;                      // every card is made from it
    engine::Ref<engine::Transform> m_FinalCardAnchor;             // place of the result card
    std::vector<engine::Ref<engine::Transform>> m_MaterialCardAnchor;  // places of the material cards
    engine::Ref<engine::Animation> m_CardAnimation;               // the reveal (plays on activation)
    float m_CardScale = 0.003f;                                   // local scale of every card
    engine::Ref<engine::AudioClip> m_ProccessSound;
    engine::Ref<engine::AudioClip> m_DoneSound;

    engine::Ref<UICardPanel> m_ResultCard;                // made at creation
    std::vector<engine::Ref<UICardPanel>> m_MaterialCard; // one per material anchor, in anchor order
    engine::Event<> onPanelClosed;                        // the player closed the panel

    void PlayGetCharAttribAnimation(const std::shared_ptr<CharAttrib>& attrib);
    void PlayMergeAnimation(const std::shared_ptr<CharAttrib>& result,
                            const std::vector<std::shared_ptr<CharAttrib>>& materials);
    void ClosePanel();
    void PlayDoneSound();
    void OnCharAttribAdded(std::shared_ptr<CharAttrib> attrib);

    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    UICardPanel* MakeCard(engine::Transform* anchor);
    void Restart();
    void StartSounds();
    bool m_Subscribed = false;
};
