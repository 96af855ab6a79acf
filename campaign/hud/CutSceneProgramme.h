#pragma once
// CutSceneProgramme — the player of a scripted cut scene on the legacy
// screen widgets: numbered steps, dialog lines with a portrait, and a
// confirmation box (two GuiButtons) for quitting, for server status
// messages and at the end.
//
// Rules it keeps:
// - The step moves only by startNextStep (a tap, a real-time wait of a
//   derived programme, an animation event); while the confirmation box is
//   shown a tap moves nothing.
// - With no box, Escape opens the quit question; with one, the yes button
//   closes it and calls the yes callback, the no button or Escape closes it
//   and calls the no callback. A paused box holds the time scale at 0 and
//   gives back the scale in force when it opened.
// - A status check picks one of six fixed texts by its code; the code itself
//   is never shown, formatted or logged. A status call while one is pending
//   is ignored.
// - Widgets are optional: a missing one is skipped. Showing and hiding a
//   widget sets its object's active flag.
// Its per-frame step runs after the buttons' (class order), so a press a
// button saw in this frame is read in the same frame.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "foundation/text/TextResLangGroupEnum.h"

namespace engine {
class Animation;
class GUIText;
class GUITexture;
class Texture2D;
class Transform;
}  // namespace engine
class GuiButton;
class LanguageString;

class CutSceneProgramme : public engine::Component {
    BD_REFLECT_OBJECT(CutSceneProgramme)
public:
    using DialogCallBack = std::function<void()>;
    using CutSceneEndDelegate = std::function<void()>;

    static constexpr int POPUP_NAME_GROUP_ID = 16;
    static constexpr int CUTSCENE_NAME_GROUP_ID = 17;
    static constexpr float FAST_FORWARD_TIME_SCALE = 5;
    static constexpr const char* RELOGIN_SCENE = "Qmt_chi_begin";

    engine::Ref<LanguageString> textRes;              // the table template when none is live
    engine::Ref<engine::Transform> protraitRoot;      // the portrait frame
    engine::Ref<engine::GUITexture> protraitGuiTexture;  // the portrait picture
    engine::Ref<engine::Transform> dialogRoot;        // the dialog box
    engine::Ref<engine::GUIText> dialogTextLine;      // the dialog text
    int dialogTextMaxLine = 0;                        // authored; not read
    engine::Ref<engine::GUITexture> confirmBackground;  // the confirmation box
    engine::Ref<GuiButton> confirmYesButton;
    engine::Ref<GuiButton> confirmNoButton;
    engine::Ref<engine::GUIText> confirmDialogText;   // the confirmation text
    int step = 0;                                     // current step (the scene sets the first)
    float stepRealTime = 0;                           // real time since start-up when the step began
    std::string dialogTestLengthStr;                  // the dialog widget's authored text: the wrap sample
    std::string confirmDialogTestStr;                 // the confirmation widget's authored text
    engine::Routine delayedPopupDialog;               // pending status-dialog routine
    bool confirmDialogVisible = false;
    bool confirmDialogResultFail = false;             // the box shows a failed result
    float confirmDialogRestoreTimeScale = -1;         // scale to give back on closing; -1 none
    DialogCallBack confirmDialogYesCallback;
    DialogCallBack confirmDialogNoCallback;

    // The text table in use (shared by every programme of the run).
    static engine::Static<engine::Ref<LanguageString>> textResInstance;

    // The end notice; an id removes the handler. Each change replaces the
    // handler list as a whole, so a raise in progress keeps its own list.
    static int AddCutSceneEndHandler(CutSceneEndDelegate handler);
    static void RemoveCutSceneEndHandler(int id);

    // The Popup text index a status code selects.
    static int StatusTextIndex(const std::string& statusCode);

    void startNextStep();
    bool waitPressToNextStep();
    void syncPlay(const std::string& animName);
    void dialogOn(engine::Texture2D* protraitTex, const std::string& dialogText);
    void dialogOff();
    void holdButtonFastForward();
    void endHoldFastForward();
    void OnCutSceneEnd();
    void setConfirmDialogVisibleOn(const std::string& statusCodeText, bool confirmNoButtonEnable, bool isResultFail,
                                   bool paused, DialogCallBack yesCallback, DialogCallBack noCallback);
    void setConfirmDialogVisibleOff();
    void onCheckGameStatus(bool result, const std::string& statusCode);
    void goReloginScene();
    void resumeGameConnection() {}

    virtual void startInit();
    virtual void startStep(int newStep, bool isInit);
    virtual void endStep() {}
    virtual std::vector<engine::Animation*> enumAnimation() { return {}; }

    // The text at (group, index) of the table in use; the table's missing
    // form (with its warning) when it holds none.
    static std::string Text(TextResGroupEnum group, int index);
    // The primary pointer went down in this frame (mouse button 0 or the
    // first touch).
    static bool PointerPressed();

    int ClassOrder() const override { return 100; }
    void OnStarted() override;
    void OnDestroyed() override {}
    void OnFrame() override;

private:
    engine::Routine StatusDialogRoutine(std::string statusCode);

    using HandlerList = std::vector<std::pair<int, CutSceneEndDelegate>>;
    static engine::Static<std::shared_ptr<const HandlerList>> s_EndHandlers;
    static engine::Static<int> s_NextEndHandler;
};
