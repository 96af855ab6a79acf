/*
 * Runs a four-picture start sequence as one routine. playAnim starts CountDown, which calls the
 * four step methods in turn; each swaps the texture on this object's GUITexture and starts a clip
 * on its Animation. If either component is absent its part is skipped and the sequence keeps its
 * timing.
 */
#include "campaign/hud/BattleStart.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/routine/Wait.h"
#include "engine/render/gui/GUIElement.h"
#include "foundation/config/GameConfig.h"

BD_REGISTER_TYPE(BattleStart)

void BattleStart::Reflect(engine::TypeBuilder<BattleStart>& type) {
    type.Base<engine::Component>()
        .Field("audioSource", &BattleStart::audioSource)
        .Field("audioClip", &BattleStart::audioClip)
        .Field("textureList", &BattleStart::textureList);
}

void BattleStart::playAnim(engine::AudioSource* source, engine::AudioClip* clip) {
    // Stored before the routine starts, because onStartBattle reads both at the last step.
    audioSource = source;
    audioClip = clip;
    StartRoutine(CountDown());
}

engine::Routine BattleStart::CountDown() {
    // The four steps fall at about 0, 1, 2 and 3 seconds after the start.
    onSecond3();
    co_yield engine::WaitForSeconds{STEP_SECONDS};
    onSecond2();
    co_yield engine::WaitForSeconds{STEP_SECONDS};
    onSecond1();
    co_yield engine::WaitForSeconds{STEP_SECONDS};
    onStartBattle();
}

void BattleStart::ShowTexture(size_t index) {
    auto* widget = gameObject()->GetComponent<engine::GUITexture>();
    // A shorter list than the four pictures leaves the widget as it is.
    if (widget && index < textureList.size()) widget->m_Texture = textureList[index];
}

void BattleStart::PlayState(const char* name) {
    if (auto* animation = gameObject()->GetComponent<engine::Animation>()) {
        // The same clip is requested three times in a row; stopping first lets each request start
        // it afresh.
        animation->Stop();
        animation->Play(name);
    }
}

void BattleStart::playCountDownAnim() { PlayState("countDownSec"); }

void BattleStart::onSecond3() {
    // The list index is the number shown minus one, so 3 uses index 2.
    ShowTexture(2);
    playCountDownAnim();
}

void BattleStart::onSecond2() {
    ShowTexture(1);
    playCountDownAnim();
}

void BattleStart::onSecond1() {
    ShowTexture(0);
    playCountDownAnim();
}

void BattleStart::onStartBattle() {
    ShowTexture(3);
    PlayState("battleStart");
    if (engine::AudioSource* source = audioSource.Get(); source && GameConfig::EnableSoundEffect)
        source->PlayOneShot(audioClip.Get());
}
