/*
 * Runs the step counter, dialog lines and confirmation box of a cut scene. OnStarted records the
 * widgets' authored texts and enters the first step; after that OnFrame polls Escape and the box's
 * buttons and advances a waiting status dialog. Box changes go through setConfirmDialogVisibleOn
 * and setConfirmDialogVisibleOff, which pair the pausing and restoring of the time scale. Derived
 * programmes add their content through the virtual step methods and enumAnimation. The end
 * handlers and the text table are static, so programmes share them.
 */
#include "campaign/hud/CutSceneProgramme.h"

#include "campaign/hud/DialogMenu.h"
#include "engine/anim/Animation.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/input/Input.h"
#include "engine/render/gui/GUIElement.h"
#include "foundation/text/LanguageString.h"
#include "foundation/text/TextResLang.h"
#include "ui/guikit/GuiButton.h"

BD_REGISTER_TYPE(CutSceneProgramme)

engine::Static<engine::Ref<LanguageString>> CutSceneProgramme::textResInstance{};
engine::Static<std::shared_ptr<const CutSceneProgramme::HandlerList>> CutSceneProgramme::s_EndHandlers{};
engine::Static<int> CutSceneProgramme::s_NextEndHandler{1};

void CutSceneProgramme::Reflect(engine::TypeBuilder<CutSceneProgramme>& type) {
    type.Base<engine::Component>()
        .Field("textRes", &CutSceneProgramme::textRes)
        .Field("protraitRoot", &CutSceneProgramme::protraitRoot)
        .Field("protraitGuiTexture", &CutSceneProgramme::protraitGuiTexture)
        .Field("dialogRoot", &CutSceneProgramme::dialogRoot)
        .Field("dialogTextLine", &CutSceneProgramme::dialogTextLine)
        .Field("dialogTextMaxLine", &CutSceneProgramme::dialogTextMaxLine)
        .Field("confirmBackground", &CutSceneProgramme::confirmBackground)
        .Field("confirmYesButton", &CutSceneProgramme::confirmYesButton)
        .Field("confirmNoButton", &CutSceneProgramme::confirmNoButton)
        .Field("confirmDialogText", &CutSceneProgramme::confirmDialogText)
        .Field("step", &CutSceneProgramme::step)
        .Field("stepRealTime", &CutSceneProgramme::stepRealTime)
        .Field("dialogTestLengthStr", &CutSceneProgramme::dialogTestLengthStr)
        .Field("confirmDialogTestStr", &CutSceneProgramme::confirmDialogTestStr)
        .Field("confirmDialogVisible", &CutSceneProgramme::confirmDialogVisible)
        .Field("confirmDialogResultFail", &CutSceneProgramme::confirmDialogResultFail)
        .Field("confirmDialogRestoreTimeScale", &CutSceneProgramme::confirmDialogRestoreTimeScale)
        .Method("startNextStep", &CutSceneProgramme::startNextStep)
        .Method("dialogOff", &CutSceneProgramme::dialogOff)
        .Method("OnCutSceneEnd", &CutSceneProgramme::OnCutSceneEnd)
        .Method("goReloginScene", &CutSceneProgramme::goReloginScene);
}

namespace {

void Show(engine::Component* widget, bool on) {
    if (widget) widget->gameObject()->SetActive(on);
}

}  // namespace

int CutSceneProgramme::AddCutSceneEndHandler(CutSceneEndDelegate handler) {
    // Ids count up from 1 and removal does not free them for reuse, so an old id cannot remove a
    // newer handler.
    const int id = (*s_NextEndHandler)++;
    // The first dereference reaches the shared pointer and the second the list; a null pointer
    // stands for an empty list.
    auto list = std::make_shared<HandlerList>(*s_EndHandlers ? **s_EndHandlers : HandlerList{});
    list->emplace_back(id, std::move(handler));
    *s_EndHandlers = std::move(list);
    return id;
}

void CutSceneProgramme::RemoveCutSceneEndHandler(int id) {
    if (!*s_EndHandlers) return;
    auto list = std::make_shared<HandlerList>(**s_EndHandlers);
    // An unknown id erases nothing and leaves an equal copy. An emptied list is stored as null,
    // which OnCutSceneEnd takes as nothing to call.
    std::erase_if(*list, [id](const auto& h) { return h.first == id; });
    *s_EndHandlers = list->empty() ? nullptr : std::shared_ptr<const HandlerList>(std::move(list));
}

// Codes are compared as whole strings, not as numbers: "-3" gives 56, while "-03" matches no case
// and gives 3 like any other unlisted code.
int CutSceneProgramme::StatusTextIndex(const std::string& statusCode) {
    if (statusCode == "-1") return 5;
    if (statusCode == "-2") return 4;
    if (statusCode == "-3") return 56;
    if (statusCode == "-4") return 57;
    if (statusCode == "-99") return 60;
    return 3;
}

std::string CutSceneProgramme::Text(TextResGroupEnum group, int index) {
    if (LanguageString* table = textResInstance->Get())
        if (const std::string* text = table->FindText(static_cast<int32_t>(group), index)) return *text;
    // Reached both when no table is live and when the live one lacks the entry.
    return TextResLang::get(group, index);
}

bool CutSceneProgramme::PointerPressed() {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    // The count is tested first so that touch 0 is read only when there is one.
    return engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

void CutSceneProgramme::OnStarted() {
    // Must come before the first step, because a step may show dialog text and needs the samples
    // recorded here.
    startInit();
    startStep(step, true);
}

void CutSceneProgramme::startInit() {
    // Taken before dialogOn writes over the widget, since every later line is laid out against
    // this authored text. The confirmation text below is recorded early for the same reason.
    if (dialogTextLine) dialogTestLengthStr = dialogTextLine->m_Text;
    dialogOff();
    if (confirmDialogText) confirmDialogTestStr = confirmDialogText->m_Text;
    *textResInstance = engine::Ref<LanguageString>(TextResLang::findTextResInstance(textRes.Get()));
}

void CutSceneProgramme::startStep(int newStep, bool isInit) {
    // endStep runs while step still holds the old number: going from 4 to 5, an override sees 4.
    // The initial call skips it because no step has begun.
    if (!isInit) endStep();
    step = newStep;
    // Real time keeps running while a paused box holds the time scale at 0, and fast forward does
    // not speed it up.
    stepRealTime = engine::Time::realtimeSinceStartup();
}

void CutSceneProgramme::startNextStep() { startStep(step + 1, false); }

void CutSceneProgramme::OnFrame() {
    // Read once and used in a single if chain, so one press either opens the quit box or answers
    // an open one, not both in the same frame. Yes is tested before no and wins if both arrive
    // together.
    const bool back = engine::Input::GetKeyDown(engine::KeyCode::Escape);
    if (!confirmDialogVisible) {
        if (back)
            setConfirmDialogVisibleOn(Text(TextResGroupEnum::Popup, 50), true, false, true,
                                      [] { engine::Application::Quit(); }, nullptr);
    } else if (confirmYesButton && confirmYesButton->GetButtonPress()) {
        // Copied before the call because the callback may open another box, which would replace
        // the stored function while it is running.
        const DialogCallBack yes = confirmDialogYesCallback;
        setConfirmDialogVisibleOff();
        if (yes) yes();
    } else if ((confirmNoButton && confirmNoButton->GetButtonPress()) || back) {
        const DialogCallBack no = confirmDialogNoCallback;
        setConfirmDialogVisibleOff();
        if (no) no();
    }
    // Runs after the box handling, so a status dialog waiting for a box to close can appear in the
    // frame that closes it. Clearing the finished routine lets onCheckGameStatus accept a new
    // check.
    if (delayedPopupDialog && !delayedPopupDialog.MoveNext()) delayedPopupDialog = engine::Routine();
}

void CutSceneProgramme::setConfirmDialogVisibleOn(const std::string& statusCodeText, bool confirmNoButtonEnable,
                                                  bool isResultFail, bool paused, DialogCallBack yesCallback,
                                                  DialogCallBack noCallback) {
    // Closing an open box first gives back its saved time scale. If a paused box saved 1 and set
    // 0, this restores 1 before it is saved again; without it the second box would save 0 and
    // closing it would leave the game stopped.
    setConfirmDialogVisibleOff();
    confirmDialogVisible = true;
    DialogMenu::setDialogText(confirmDialogText.Get(), confirmDialogTestStr, statusCodeText);
    if (confirmNoButton) confirmNoButton->SetEnable(confirmNoButtonEnable);
    confirmDialogResultFail = isResultFail;
    if (paused) {
        confirmDialogRestoreTimeScale = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
    } else {
        confirmDialogRestoreTimeScale = -1;
    }
    confirmDialogYesCallback = std::move(yesCallback);
    confirmDialogNoCallback = std::move(noCallback);
    Show(confirmBackground.Get(), true);
}

void CutSceneProgramme::setConfirmDialogVisibleOff() {
    // The saved scale is not cleared on closing, so a second close without this test would apply
    // an old value again.
    if (!confirmDialogVisible) return;
    Show(confirmBackground.Get(), false);
    confirmDialogVisible = false;
    confirmDialogResultFail = false;
    // 0 is a valid saved scale, from a box opened while time was already stopped; the negative
    // value marks a box that did not pause.
    if (confirmDialogRestoreTimeScale >= 0) engine::Time::SetTimeScale(confirmDialogRestoreTimeScale);
}

// Returns true only when this call advanced the step, so a caller can poll it each frame.
bool CutSceneProgramme::waitPressToNextStep() {
    if (confirmDialogVisible || !PointerPressed()) return false;
    startNextStep();
    return true;
}

void CutSceneProgramme::syncPlay(const std::string& animName) {
    // Players without the clip keep what they are playing. The base enumAnimation returns no
    // players, so this has an effect only where a derived programme lists some.
    for (engine::Animation* player : enumAnimation())
        if (player && player->GetState(animName)) player->Play(animName);
}

void CutSceneProgramme::dialogOn(engine::Texture2D* protraitTex, const std::string& dialogText) {
    if (protraitTex && protraitGuiTexture) protraitGuiTexture->m_Texture = protraitTex;
    // A line without a portrait hides the frame, so the previous speaker's picture does not stay
    // beside it.
    Show(protraitRoot.Get(), protraitTex != nullptr);
    DialogMenu::setDialogText(dialogTextLine.Get(), dialogTestLengthStr, dialogText);
    Show(dialogRoot.Get(), true);
}

void CutSceneProgramme::dialogOff() {
    Show(protraitRoot.Get(), false);
    Show(dialogRoot.Get(), false);
}

void CutSceneProgramme::holdButtonFastForward() {
    // Acts in the frame the pointer goes down and leaves the scale at 5 until something sets it
    // again, such as endHoldFastForward. The box test keeps a press on a paused box from
    // restarting time.
    if (!confirmDialogVisible && PointerPressed()) engine::Time::SetTimeScale(FAST_FORWARD_TIME_SCALE);
}

void CutSceneProgramme::endHoldFastForward() { engine::Time::SetTimeScale(1); }

void CutSceneProgramme::OnCutSceneEnd() {
    setConfirmDialogVisibleOn(Text(TextResGroupEnum::Popup, 11), false, false, false, nullptr, nullptr);
    Show(confirmYesButton.Get(), false);
    Show(confirmNoButton.Get(), false);
    // This local pointer keeps the list alive while handlers add or remove others, which swaps the
    // shared list. The shared list is cleared after the loop, so a registration serves one ending.
    const std::shared_ptr<const HandlerList> handlers = *s_EndHandlers;
    if (!handlers) return;
    for (const auto& [id, handler] : *handlers)
        if (handler) handler();
    *s_EndHandlers = nullptr;
}

void CutSceneProgramme::onCheckGameStatus(bool result, const std::string& statusCode) {
    (void)result;
    if (delayedPopupDialog) return;
    engine::Routine routine = StatusDialogRoutine(statusCode);
    // The first advance happens at once: with no box in the way the dialog opens here and the
    // finished routine is dropped. Only a routine that has to wait is stored for OnFrame to
    // continue.
    if (routine.MoveNext()) delayedPopupDialog = std::move(routine);
}

// The code is taken by value so that the routine holds its own copy across yields, after the
// caller's string may be gone.
engine::Routine CutSceneProgramme::StatusDialogRoutine(std::string statusCode) {
    const int index = StatusTextIndex(statusCode);
    while (confirmDialogVisible && !confirmDialogResultFail) co_yield engine::WaitNextFrame{};
    // The status box is a failed-result box: a later status check does not
    // wait behind it.
    setConfirmDialogVisibleOn(Text(TextResGroupEnum::Popup, index), false, true, true,
                              [this] { goReloginScene(); }, nullptr);
}

void CutSceneProgramme::goReloginScene() {
    // Closing the status box gives back the scale from before it, which may be the fast-forward 5,
    // so normal speed is set before the load.
    engine::Time::SetTimeScale(1);
    engine::SceneManager::LoadScene(RELOGIN_SCENE);
}
