/*
 * Runs the title screen from the logo to the loading scene. waitConnect picks what follows the
 * logo and ends by setting m_CanStart, directly or through RemoveLogoScreen; DoStartGame needs
 * that flag and clears it. Presses and SDK events lead there by different ways: OnStartGame checks
 * the user agreement first, and TryBinAccount may show the account view first. DoStartGame then
 * runs one of two routines, and both finish in LoadLevel, which may set the tutorial battle before
 * changing scene.
 */
#include "menus/start/UISceneStartPage.h"

#include "engine/core/app/Log.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/input/Input.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/services/pavik/PavikPlugin.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UISceneStartPage)

void UISceneStartPage::Reflect(engine::TypeBuilder<UISceneStartPage>& type) {
    // waitConnect invokes RemoveLogoScreen by its string, so that name has to match the one
    // registered here.
    type.Base<engine::Component>()
        .Field("opening", &UISceneStartPage::opening)
        .Field("opening_ring", &UISceneStartPage::opening_ring)
        .Field("m_FadeInImage", &UISceneStartPage::m_FadeInImage)
        .Field("m_LogoImage", &UISceneStartPage::m_LogoImage)
        .Field("m_HintsImage", &UISceneStartPage::m_HintsImage)
        .Field("m_HintsText", &UISceneStartPage::m_HintsText)
        .Field("m_VersionNumber", &UISceneStartPage::m_VersionNumber)
        .Field("m_TutorStage", &UISceneStartPage::m_TutorStage)
        .Field("m_StartOrbi", &UISceneStartPage::m_StartOrbi)
        .Field("m_CanStart", &UISceneStartPage::m_CanStart)
        .Method("OnStartGame", &UISceneStartPage::OnStartGame)
        .Method("DoStartGame", &UISceneStartPage::DoStartGame)
        .Method("TryBinAccount", &UISceneStartPage::TryBinAccount)
        .Method("OnStartLoginOrbi", &UISceneStartPage::OnStartLoginOrbi)
        .Method("DebugStartGame", &UISceneStartPage::DebugStartGame)
        .Method("RemoveLogoScreen", &UISceneStartPage::RemoveLogoScreen)
        .Method("loginOrbiOk", &UISceneStartPage::loginOrbiOk);
}

namespace {

using Target = GameConfig::BuildTarget;

template <class C>
void Show(const engine::Ref<C>& c, bool on) {
    if (C* p = c.Get()) p->gameObject()->SetActive(on);
}

bool IsTarget(Target target) { return GameConfig::GameBuildTarget == target; }

// A profile with no flags at all counts as not having done the lesson.
bool LessonZeroDone(const Inventory& inv) { return !inv.tutorFlags.empty() && inv.tutorFlags[0] != 0; }

void Copyright() {
    if (PopupPanel* hub = PopupPanel::Instance()) hub->PopupCopyright();
}

}  // namespace

// --- lifecycle ---------------------------------------------------------------

void UISceneStartPage::OnCreated() {
    // A time scale left over from an earlier scene would otherwise carry on into this one.
    engine::Time::SetTimeScale(1.0f);
    Show(m_FadeInImage, false);
    Show(m_LogoImage, true);
    Show(m_HintsImage, false);
    Show(m_HintsText, false);
    Show(m_StartOrbi, false);
    if (engine::UIText* version = m_VersionNumber.Get()) version->SetText(GameConfig::ClientVersionNumber);
}

void UISceneStartPage::OnStarted() { StartRoutine(waitConnect()); }

void UISceneStartPage::OnEnabled() {
    // OnDisabled removes the same pairs of object and method. An event added here has to be
    // removed there too, or it would go on calling a disabled page and be added twice on the next
    // enable.
    PavikPluginMsgManager::onLoginOrbiOKEvent->Add(
        engine::Delegate<void(const std::string&)>(this, &UISceneStartPage::loginOrbiOk));
    PavikPluginMsgManager::OnBindAccountViewEvent->Add(
        engine::Delegate<void(bool)>(this, &UISceneStartPage::binAccountResult));
}

void UISceneStartPage::OnDisabled() {
    PavikPluginMsgManager::onLoginOrbiOKEvent->Remove(
        engine::Delegate<void(const std::string&)>(this, &UISceneStartPage::loginOrbiOk));
    PavikPluginMsgManager::OnBindAccountViewEvent->Remove(
        engine::Delegate<void(bool)>(this, &UISceneStartPage::binAccountResult));
}

void UISceneStartPage::OnFrame() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (PopupPanel* hub = PopupPanel::Instance()) hub->ConfirmExit();
}

// --- the logo phase ----------------------------------------------------------

engine::Routine UISceneStartPage::waitConnect() {
    co_yield engine::WaitForSeconds{0.5f};
    // The connection is looked at once, after the half second; server data that arrives later does
    // not change the branch taken.
    const ConnectionManager* connection = ConnectionManager::Registered();
    const bool serverData = connection && connection->loadServerDataOk;
    // PAVIK_CHANNEL_4 is excluded here and accepted in the next test, so that build takes branch b
    // with or without server data.
    if (!serverData && !IsTarget(Target::PAVIK_CHANNEL_4)) {
        // a: no server data yet; the hints stand in for the logo.
        Show(m_HintsText, true);
        Show(m_HintsImage, true);
        Show(m_LogoImage, false);
        co_yield engine::WaitForSeconds{2.0f};
        Show(m_LogoImage, false);
    } else if ((connection && connection->enableHintsPopup) || IsTarget(Target::PAVIK_CHANNEL_4)) {
        // b: the copyright notice instead of the hints; ready at once.
        Show(m_HintsImage, false);
        Show(m_LogoImage, false);
        Copyright();
        m_CanStart = true;
        co_yield nullptr;
        // Leaves before the Invoke below, so RemoveLogoScreen, which would raise the notice again
        // on PAVIK_CHANNEL_4, does not run after this branch.
        co_return;
    } else {
        // c: server data loaded, no notice wanted.
        Show(m_HintsText, true);
        Show(m_LogoImage, false);
        Show(m_HintsImage, true);
        co_yield engine::WaitForSeconds{2.0f};
    }
    Show(m_HintsImage, false);
    Show(m_HintsText, false);
    Invoke("RemoveLogoScreen", 0.0f);
    co_yield nullptr;
}

void UISceneStartPage::RemoveLogoScreen() {
    if (IsTarget(Target::PAVIK_CHANNEL_4)) Copyright();
    // On branches a and c this is the point from which DoStartGame accepts a start.
    m_CanStart = true;
    Show(m_HintsImage, false);
    Show(m_HintsText, false);
    Show(m_LogoImage, false);
    if (IsTarget(Target::PAVIK_CHANNEL_64)) Show(m_StartOrbi, true);
}

// --- starting ----------------------------------------------------------------

void UISceneStartPage::OnStartGame() {
    Inventory* inv = Inventory::mainInstance();
    // A missing profile is treated like one that has not accepted, so the popup is asked for in
    // both cases.
    if (inv && inv->m_agreementRead) {
        DoStartGame();
        return;
    }
    PopupPanel* hub = PopupPanel::Instance();
    if (!hub) {
        engine::Log::Error(DescribeForLog() + ": no popup hub to ask for the user agreement");
        return;
    }
    // The page may be gone when the player accepts (the scene changed).
    engine::Ref<UISceneStartPage> self(this);
    hub->PopupAgreementze(PopupPanel::Action([self] {
        // The profile is fetched again on acceptance instead of being captured, since the popup
        // may be answered much later.
        if (Inventory* profile = Inventory::mainInstance()) {
            profile->m_agreementRead = true;
            profile->IsDirty(true);
        }
        if (UISceneStartPage* page = self.Get()) page->DoStartGame();
    }));
}

void UISceneStartPage::DoStartGame() {
    if (!m_CanStart) return;
    // Cleared before the routines start, so a second press or a late SDK event during the fade
    // returns at the check above and cannot load the scene twice.
    m_CanStart = false;
    if (engine::Animation* a = opening.Get()) a->Play("Opening_End");
    if (engine::Animator* a = opening_ring.Get()) a->Play("Ring_Animation_End");
    // Without a fade image the page takes the plain two-second wait instead.
    if (m_FadeInImage)
        StartRoutine(FadeInLoadingProgress());
    else
        StartRoutine(DirectLoadingProgress());
}

void UISceneStartPage::TryBinAccount() {
    const ConnectionManager* connection = ConnectionManager::Registered();
    // The account view opens only if the button data exists, enables the button (1 or more) and
    // the player has no real-name authentication. Its answer comes back through binAccountResult,
    // which starts the game; otherwise the start follows at once.
    if (connection && connection->BindAccountButtonData &&
        connection->BindAccountButtonData->EnableBindButton >= 1 && !PavikPlugin::getIsRealNameAuth()) {
        PavikPlugin::showBindAccountView();
        return;
    }
    DoStartGame();
}

void UISceneStartPage::binAccountResult(bool Success) {
    (void)Success;  // the game starts whatever the view reports
    DoStartGame();
}

// Starts nothing by itself: a successful login returns as an event to loginOrbiOk, which goes
// through the agreement check in OnStartGame.
void UISceneStartPage::OnStartLoginOrbi() { PavikPlugin::loginOrbi(); }

void UISceneStartPage::loginOrbiOk(const std::string& param) {
    (void)param;
    OnStartGame();
}

void UISceneStartPage::DebugStartGame() {
    if (Inventory* inv = Inventory::mainInstance()) {
        // Marks at most the first ten lessons as done: 4 flags are all set, while of 15 the last
        // five keep their values.
        for (size_t i = 0; i < inv->tutorFlags.size() && i < 10; ++i) inv->tutorFlags[i] = 1;
        inv->IsDirty(true);  // saved like any other change, or a run that changes nothing else loses them
    }
    // Goes straight to the scene, past m_CanStart, the fade and LoadLevel, so the battle stage
    // stays as the profile has it.
    engine::SceneManager::LoadScene(LoadingSceneName);
}

engine::Routine UISceneStartPage::FadeInLoadingProgress() {
    co_yield engine::WaitForSeconds{1.3f};
    if (engine::Image* image = m_FadeInImage.Get()) {
        image->gameObject()->SetActive(true);
        // Starting from transparent black makes the fade begin at alpha 0 whatever colour the
        // image was given in the scene.
        image->SetColor(engine::Color(0, 0, 0, 0));
    }
    const engine::Color black(0, 0, 0, 1);
    // The image is re-read each frame: the scene may take it away meanwhile.
    while (m_FadeInImage && m_FadeInImage->color().a < 0.98f) {
        // Each frame covers a share of the remaining distance, so alpha nears 1 without landing on
        // it; hence the 0.98 limit and the final step to black. At 60 frames a second the share is
        // 9 / 60 = 0.15: alpha runs 0.15, 0.28, 0.39 and passes 0.98 after 25 steps, about 0.4 s.
        m_FadeInImage->SetColor(engine::Color::Lerp(m_FadeInImage->color(), black, 9.0f * engine::Time::deltaTime()));
        co_yield nullptr;
    }
    if (engine::Image* image = m_FadeInImage.Get()) image->SetColor(black);
    LoadLevel();
}

engine::Routine UISceneStartPage::DirectLoadingProgress() {
    co_yield engine::WaitForSeconds{2.0f};
    LoadLevel();
}

void UISceneStartPage::LoadLevel() {
    Inventory* inv = Inventory::mainInstance();
    if (inv && !LessonZeroDone(*inv) && m_TutorStage) {
        StageInfo* stage = m_TutorStage.Get();
        // Has to be set before the scene change, because UILoadingScene takes the next scene's
        // name from battleStageInfo. When the condition fails, the stage already in the profile is
        // kept.
        inv->battleStageInfo = m_TutorStage;
        FlurryPluginHelper::LogEvent(
            FlurryEventEnum::StartStage,
            FlurryPluginHelper::ParamMap{
                {FlurryEventParaEnum::StageId, std::to_string(stage->stageId)},
                {FlurryEventParaEnum::StageType,
                 engine::TypeOf<StageType>()->EnumName(static_cast<int64_t>(stage->stageType))}});
    }
    engine::SceneManager::LoadScene(LoadingSceneName);
}
