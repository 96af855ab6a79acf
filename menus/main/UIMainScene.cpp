/*
 * Takes the main menu from a black cover to music, start-up popups and button sounds. OnCreated
 * fetches the audio source that music and one-shot sounds share; OnStarted then launches the cover
 * routine and hooks the music handlers to the settings' change events, which OnDestroyed unhooks.
 * Both music handlers end in OnBGMSettingChanged, the one place that starts the music. The routine
 * empties m_FadeOutImage once the fade is over, and IsReady reads that empty reference as its sign
 * that the cover is gone.
 */
#include "menus/main/UIMainScene.h"

#include "campaign/config/GameConfigManager.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "profile/Inventory.h"
#include "profile/services/pavik/PluginManager.h"
#include "shop/popups/PopupRmbRewardEventPanel.h"
#include "social/news/NewsPanel.h"
#include "tutorial/core/UITutorSystem.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIMainScene)

void UIMainScene::Reflect(engine::TypeBuilder<UIMainScene>& type) {
    type.Base<UIMainSceneBase>()
        .Field("m_ClickSound", &UIMainScene::m_ClickSound)
        .Field("m_CancelSound", &UIMainScene::m_CancelSound)
        .Field("m_FadeOutImage", &UIMainScene::m_FadeOutImage)
        .Field("m_NewsPanel", &UIMainScene::m_NewsPanel)
        .Field("m_InitPanel", &UIMainScene::m_InitPanel)
        .Field("m_MainBGM_New", &UIMainScene::m_MainBGM_New)
        .Field("m_MainBGM_Old", &UIMainScene::m_MainBGM_Old)
        .Method("PlayButtonPositiveSound", &UIMainScene::PlayButtonPositiveSound)
        .Method("PlayButtonNegativeSound", &UIMainScene::PlayButtonNegativeSound);
}

namespace {

// With no popup hub this reports false, so the routine's wait loops end instead of spinning for
// good.
bool AnyPopup() {
    PopupPanel* hub = PopupPanel::Instance();
    return hub && hub->IsAnyPopupDispay();
}

}  // namespace

void UIMainScene::OnCreated() {
    Register();
    // The time scale is a static engine setting, so a value set elsewhere would otherwise carry
    // over into the menu.
    engine::Time::SetTimeScale(1);
    m_BGMSource = engine::Ref<engine::AudioSource>(gameObject()->GetComponent<engine::AudioSource>());
    if (!m_BGMSource) engine::Log::Error("UIMainScene: " + gameObject()->GetPath() + " has no audio source");
    for (const engine::Ref<engine::GameObject>& panel : m_InitPanel)
        if (engine::GameObject* go = panel.Get()) go->SetActive(true);
}

void UIMainScene::OnStarted() {
    if (engine::Image* cover = m_FadeOutImage.Get()) {
        cover->SetColor(engine::Color::black);
        cover->gameObject()->SetActive(true);
        StartRoutine(FadeOutLoadingProgress());
    }
    GameConfigManager* settings = GameConfigManager::I();
    OnBGMSettingChanged();
    // OnChangeBGM writes true to EnableBGM, so it runs here only when music is already on; without
    // the check it would switch music on for a player who turned it off.
    if (settings->EnableBGM->Value()) OnChangeBGM();
    // The handlers are added after the first calls above, so the write inside OnChangeBGM cannot
    // call back into this object during start-up.
    settings->EnableBGM->editEvent.Add(engine::Delegate<void()>(this, &UIMainScene::OnBGMSettingChanged));
    settings->BGMType->editEvent.Add(engine::Delegate<void()>(this, &UIMainScene::OnChangeBGM));
    // Keeps the very instance subscribed to, so that OnDestroyed removes the handlers from that
    // one, and skips the removal if it is gone by then.
    m_Settings = engine::Ref<GameConfigManager>(settings);
}

void UIMainScene::OnDestroyed() {
    if (GameConfigManager* settings = m_Settings.Get()) {
        settings->EnableBGM->editEvent.Remove(engine::Delegate<void()>(this, &UIMainScene::OnBGMSettingChanged));
        settings->BGMType->editEvent.Remove(engine::Delegate<void()>(this, &UIMainScene::OnChangeBGM));
    }
    UIMainSceneBase::OnDestroyed();
}

void UIMainScene::OnFrame() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) || engine::Application::backKeyDown())
        if (PopupPanel* hub = PopupPanel::Instance()) hub->ConfirmExit();
}

bool UIMainScene::IsReady() const {
    if (const NewsPanel* news = m_NewsPanel.Get(); news && news->IsDisplay()) return false;
    if (AnyPopup()) return false;
    // A scene whose content sets no cover has an empty reference from the start and does not wait
    // for the fade here.
    return !m_FadeOutImage;
}

void UIMainScene::OnBGMSettingChanged() {
    engine::AudioSource* source = m_BGMSource.Get();
    if (!source) return;
    const bool on = GameConfigManager::I()->EnableBGM->Value();
    // Acts only when the setting and the source disagree, so repeated calls never restart a tune
    // that is already playing.
    if (on && !source->isPlaying())
        source->Play();
    else if (!on && source->isPlaying())
        source->Stop();
}

void UIMainScene::OnChangeBGM() {
    GameConfigManager* settings = GameConfigManager::I();
    // Choosing a tune also turns music on. If this write raises the change event,
    // OnBGMSettingChanged runs with the old clip still set; the swap below then stops it.
    settings->EnableBGM->Value(true);
    if (engine::AudioSource* source = m_BGMSource.Get()) {
        engine::AudioClip* clip = settings->BGMType->Value() == 0 ? m_MainBGM_New.Get() : m_MainBGM_Old.Get();
        // A new clip stops the source, so the new music starts below.
        if (clip != source->clip()) {
            source->Stop();
            source->SetClip(clip);
        }
    }
    // Example: going from type 0 to 1 while playing, the clips differ, the source is stopped and
    // given the old tune, and this call finds music on but nothing playing, so it starts it. With
    // an unchanged clip it does nothing.
    OnBGMSettingChanged();
}

void UIMainScene::TiggerNewsPanelPopup() {
    if (NewsPanel* news = m_NewsPanel.Get(); news && news->CanDisplay()) news->Display();
}

void UIMainScene::PlayOnce(engine::AudioClip* clip) {
    engine::AudioSource* source = m_BGMSource.Get();
    // Uses the music's source but obeys EnableSFX alone, so clicks can sound while music is off.
    if (clip && source && GameConfigManager::I()->EnableSFX->Value()) source->PlayOneShot(clip);
}

void UIMainScene::PlayButtonPositiveSound() { PlayOnce(m_ClickSound.Get()); }

void UIMainScene::PlayButtonNegativeSound() { PlayOnce(m_CancelSound.Get()); }

engine::Routine UIMainScene::FadeOutLoadingProgress() {
    if (engine::Image* cover = m_FadeOutImage.Get()) {
        cover->SetColor(engine::Color::black);
        cover->gameObject()->SetActive(true);
    }
    co_yield engine::WaitForSeconds{COVER_HOLD_SECONDS};
    for (float t = 0; t < COVER_FADE_SECONDS;) {
        // Looked up again each frame, because the image may be destroyed between two resumptions.
        // With frames of 0.25 s the cover is drawn at 0, 0.25, 0.5 and 0.75 of the fade; t then
        // reaches 1 and the loop ends.
        if (engine::Image* cover = m_FadeOutImage.Get())
            cover->SetColor(engine::Color::Lerp(engine::Color::black, engine::Color::clear, t / COVER_FADE_SECONDS));
        co_yield nullptr;
        t += engine::Time::deltaTime();
    }
    if (engine::Image* cover = m_FadeOutImage.Get()) engine::Object::Destroy(cover->gameObject());
    m_FadeOutImage = engine::Ref<engine::Image>();

    // No start-up popups while the first menu tutorial is due.
    const Inventory* inv = Inventory::mainInstance();
    // The size test must come before the index. Ending here skips the whole rest of the sequence,
    // the news pager included.
    if (!inv || inv->tutorFlags.size() <= 1 || inv->tutorFlags[1] == 0) co_return;
    PluginManager* plugins = PluginManager::Instance();
    if (plugins && plugins->GetPavikRealnameStatus() != PavikRealNameStatus::None) {
        if (PopupPanel* hub = PopupPanel::Instance())
            hub->PopupRealNameNevigate(plugins->GetPavikRealnameStatus(), plugins->GetPavikLimitStatus());
        // Gives the prompt one frame to appear before the loop starts asking whether a popup is
        // open.
        co_yield nullptr;
        while (AnyPopup()) co_yield nullptr;
    }
    co_yield nullptr;
    co_yield nullptr;
    while (AnyPopup()) co_yield nullptr;
    // The tutorial state is read anew before each later step, since a tutorial may begin while the
    // routine waits for a popup to close.
    if (!*UITutorSystem::InTutorMode)
        if (PopupPanel* hub = PopupPanel::Instance()) hub->PopupFreeLoginGift();
    while (AnyPopup()) co_yield nullptr;
    if (!*PopupRmbRewardEventPanel::alreadyPoped && !*UITutorSystem::InTutorMode)
        if (PopupPanel* hub = PopupPanel::Instance()) hub->PopupRmbRewardEventPanel();
    while (AnyPopup()) co_yield nullptr;
    if (!*UITutorSystem::InTutorMode) TiggerNewsPanelPopup();
}
