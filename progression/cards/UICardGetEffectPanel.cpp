/*
 * Plays the reveal of a gained or merged character on cards built once in OnCreated. The
 * Inventory's charAttribAdded event leads through OnCharAttribAdded to PlayGetCharAttribAnimation,
 * while merges enter through PlayMergeAnimation. Both restart the panel, fill the cards, report
 * the character and start the sounds. The panel stays subscribed while hidden, and ClosePanel ends
 * a reveal once its animation has stopped.
 */
#include "progression/cards/UICardGetEffectPanel.h"

#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "fx/sfx/AudioSFXControl.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "ui/popups/MenuWalkReport.h"

BD_REGISTER_TYPE(UICardGetEffectPanel)

void UICardGetEffectPanel::Reflect(engine::TypeBuilder<UICardGetEffectPanel>& type) {
    // StartSounds and ClosePanel pass "PlayDoneSound" as a string, so a rename has to change the
    // entry here and both of those calls.
    type.Base<engine::Component>()
        .Field("m_CardTemplate", &UICardGetEffectPanel::m_CardTemplate)
        .Field("m_FinalCardAnchor", &UICardGetEffectPanel::m_FinalCardAnchor)
        .Field("m_MaterialCardAnchor", &UICardGetEffectPanel::m_MaterialCardAnchor)
        .Field("m_CardAnimation", &UICardGetEffectPanel::m_CardAnimation)
        .Field("m_CardScale", &UICardGetEffectPanel::m_CardScale)
        .Field("m_ProccessSound", &UICardGetEffectPanel::m_ProccessSound)
        .Field("m_DoneSound", &UICardGetEffectPanel::m_DoneSound)
        .Method("ClosePanel", &UICardGetEffectPanel::ClosePanel)
        .Method("PlayDoneSound", &UICardGetEffectPanel::PlayDoneSound);
}

namespace {
void Announce(const CharAttrib& shown) {
    const CharInfo* info = shown.charInfo.Get();
    // A character without a definition is reported with id 0.
    MenuWalkReport::Say("reveal: " + std::to_string(info ? info->charInfoId : 0));
}
}  // namespace

UICardPanel* UICardGetEffectPanel::MakeCard(engine::Transform* anchor) {
    // The caller must have checked both the template and the anchor, as OnCreated does; the copy
    // is used here without a test.
    UICardPanel* card = engine::Instantiate(m_CardTemplate.Get(), anchor);
    engine::Transform* t = card->transform();
    t->SetLocalPosition(engine::Vector3(0, 0, 0));
    t->SetLocalScale(engine::Vector3(m_CardScale, m_CardScale, m_CardScale));
    return card;
}

void UICardGetEffectPanel::OnCreated() {
    // Without a template no cards exist, yet a reveal still runs with its animation and sounds,
    // because each card is tested before use.
    if (!m_CardTemplate) return;
    if (engine::Transform* anchor = m_FinalCardAnchor.Get()) m_ResultCard = MakeCard(anchor);
    for (const engine::Ref<engine::Transform>& anchor : m_MaterialCardAnchor)
        if (engine::Transform* a = anchor.Get()) m_MaterialCard.emplace_back(MakeCard(a));
}

void UICardGetEffectPanel::OnStarted() {
    if (Inventory* inv = Inventory::mainInstance()) {
        // Subscribed here and released in OnDestroyed, not on enable and disable, because the
        // panel hides itself just below and must still hear the event.
        inv->charAttribAdded.Add(
            engine::Delegate<void(std::shared_ptr<CharAttrib>)>(this, &UICardGetEffectPanel::OnCharAttribAdded));
        m_Subscribed = true;
    }
    gameObject()->SetActive(false);
}

void UICardGetEffectPanel::OnDestroyed() {
    if (!m_Subscribed) return;
    if (Inventory* inv = Inventory::mainInstance())
        inv->charAttribAdded.Remove(
            engine::Delegate<void(std::shared_ptr<CharAttrib>)>(this, &UICardGetEffectPanel::OnCharAttribAdded));
}

void UICardGetEffectPanel::OnCharAttribAdded(std::shared_ptr<CharAttrib> attrib) {
    const CharInfo* info = attrib ? attrib->charInfo.Get() : nullptr;
    if (info && info->charType == CharType::Normal) PlayGetCharAttribAnimation(attrib);
}

void UICardGetEffectPanel::Restart() {
    // The animation plays on activation, so a panel that is already visible has to be switched off
    // first to start it over.
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
}

void UICardGetEffectPanel::PlayGetCharAttribAnimation(const std::shared_ptr<CharAttrib>& attrib) {
    if (!attrib) return;
    Restart();
    if (UICardPanel* card = m_ResultCard.Get()) card->SetCardDetail(attrib.get(), false);
    // Cards left visible by an earlier merge are hidden, since a gained character has no
    // materials.
    for (const engine::Ref<UICardPanel>& card : m_MaterialCard)
        if (UICardPanel* c = card.Get()) c->gameObject()->SetActive(false);
    Announce(*attrib);
    StartSounds();
}

void UICardGetEffectPanel::PlayMergeAnimation(const std::shared_ptr<CharAttrib>& result,
                                              const std::vector<std::shared_ptr<CharAttrib>>& materials) {
    if (!result) return;
    Restart();
    if (UICardPanel* card = m_ResultCard.Get()) card->SetCardDetail(result.get(), false);
    for (size_t i = 0; i < m_MaterialCard.size(); ++i) {
        UICardPanel* card = m_MaterialCard[i].Get();
        if (!card) continue;
        // The index test comes first to keep the read in range. With three cards and two materials
        // the third card is hidden; a null material hides its card too, and materials beyond the
        // last card are not shown.
        const bool shown = i < materials.size() && materials[i];
        if (shown) card->SetCardDetail(materials[i].get(), false);
        card->gameObject()->SetActive(shown);
    }
    Announce(*result);
    StartSounds();
}

void UICardGetEffectPanel::StartSounds() {
    AudioSFXControl::Instance()->PlaySFX(m_ProccessSound.Get());
    Invoke("PlayDoneSound", DONE_SOUND_DELAY);
}

void UICardGetEffectPanel::PlayDoneSound() { AudioSFXControl::Instance()->PlaySFX(m_DoneSound.Get()); }

void UICardGetEffectPanel::ClosePanel() {
    // A panel without an animation can be closed at once.
    if (engine::Animation* reveal = m_CardAnimation.Get())
        if (reveal->isPlaying()) return;
    gameObject()->SetActive(false);
    if (!onPanelClosed.Empty()) onPanelClosed.Invoke();
    // The animation may end before the 2 second delay: closing at 1.5 seconds would otherwise let
    // the done sound play over a hidden panel.
    CancelInvoke("PlayDoneSound");
}
