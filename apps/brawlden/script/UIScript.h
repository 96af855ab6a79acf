#pragma once
// UIScript — plays the UI sample like a player would: a list of steps, each
// on a given frame of the script (counted from its start), given in content.
//
//   Click / Tap  press and release at the centre of an object's screen rect
//                through the raycasters and the input module; logs
//                "ui: clicked <path>" when the press reaches the control the
//                object belongs to (its click handler, else its press
//                handler), else "ui: <path> blocked by <what the ray hit>".
//   Drag         presses at an object's centre, moves by `delta` over
//                `frames` frames, releases in the next.
//   Key          presses a key and releases it in the next frame.
//   Type         queues typed text (logged only by its length).
//
// While it runs it also logs what the controls report ("ui: event ..."):
// clicks of buttons, toggles turning on or off, slider values and ended
// edits (a field's text only by its length: typed text is never logged).
// At the end of the run it logs the UI dump, a "ui: " line per active UI
// object (UIDriver::DumpTree). The same script gives the same lines on
// every run.
//
// OpenPanel and ClosePanel, called by name (the sample's buttons bind
// them), set the panel animator's "isHidden".
//
// A walk (ScriptStep) runs on a runner of its own: StartWalk puts a
// UIScript on a new object kept across scene loads. After each frame (its
// late step) the runner reports, as plain lines through the printer:
//   screen: <scene>           the active scene changed
//   loading: <scene> shown <s> s   just before that line, when the arena loading
//                             scene gave way to <scene>: simulated real seconds
//                             since it became active, one decimal
//   popup: <name>             a popup of the scene's hub became displayed
//   popup: ConfirmPanel "<message>"   the same for the confirmation
//   screen: <scene>/<screen>  the main menu's shown screen became ready
//   menu: ready               the main menu root first became ready
//   party: leader <uid>       the selected party group's leader ("none"),
//                             once that root is ready and on each change
//                             while it lives (read from the profile)
// and, as they happen, the lines the menus hand over (MenuWalkReport):
//   panel: StageReadyPanel <stage id>           the ready panel opened
//   handover: stage <id> scene <level> party <index> leader <unique id>
// and, through SettingsWatch when the game installs it, "setting: <key>
// <value>" at each change event of a game setting.
// then plays its steps in order. An action (click, tap, drag) first waits
// until its path is clickable (UIDriver::HitTest); dump waits until its
// path is active; until waits for its condition; each within its timeout.
// A step that runs out of time prints "script: step <n> timed out: <what>"
// (n counts from 0, as the step's JSON pointer does) and ends the walk with
// code 5; an optional action prints "script: step <n> skipped: <why>" and
// the walk goes on; once the last step is done, a run with a profile
// prints what its save file holds ("save: stage ..." for each stage handed
// over, SaveReader::StageLine; "save: ladder ...", SaveReader::LadderLine;
// "save: worldboss ...", SaveReader::WorldBossLine; the draw counts
// ("save: dailyDrawCount ..."), SaveReader::DrawLines;
// "save: char ..." for every owned character and "save: item <id> <qty>" for
// each item a grant step named, SaveReader::CharLines; "save: cash", "save:
// goldcoin", "save: purchased <id> <count>", SaveReader::ShopLines; "save:
// daygift ...", "save: vip ...", "save: freelogingift ...", "save: monthcard
// taken ...", SaveReader::GiftLines; "save: tutor ..."; the friend-count
// achievements; "save: diggold ...", "save: challenge ...",
// SaveReader::SocialLines; "save: agreement ...", "save: party <i> leader <uid>",
// SaveReader::ProfileLines),
// then "script: done" (code 0).
// A grant step waits for the loaded profile, gives what it names and
// prints "grant: applied"; an id the tables lack prints "script: step <n>:
// <pointer>: no item <id>" (or "no character") and ends the walk with code
// 2, before anything is given. A pilot step waits (within its timeout)
// until StartPilot has handed the battle over.
// Line, which main calls with every line it prints, is what "until line"
// sees: lines printed after the step began.

#include <functional>
#include <string>
#include <vector>

#include "ScriptStep.h"

#include "engine/anim/Animator.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "ui/popups/PopupPanel.h"
#include "ui/popups/UIFadePanel.h"
#include "ui/popups/UIMainSceneBase.h"
#include "ui/popups/UIMiddlePanelBase.h"

enum class UIScriptAction : int32_t { Click = 0, Tap = 1, Drag = 2, Key = 3, Type = 4 };
void Reflect(engine::EnumBuilder<UIScriptAction>& e);

struct UIScriptStep {
    BD_REFLECT_RECORD(UIScriptStep)
    int frame = 0;                                       // script frame it runs in (0: the first)
    UIScriptAction action = UIScriptAction::Click;       // what it does
    std::string path;                                    // the object aimed at (Click, Tap, Drag)
    engine::Vector2 delta;                               // Drag: how far the pointer moves, pixels
    int frames = 5;                                      // Drag: frames the move takes
    engine::KeyCode key = engine::KeyCode::None;         // Key: the key
    std::string text;                                    // Type: the text
};

class UIScript : public engine::Component {
    BD_REFLECT_OBJECT(UIScript)
public:
    std::vector<UIScriptStep> m_Steps;        // the script, by frame
    engine::Ref<engine::Animator> m_Panel;    // the panel's fade animator

    using Printer = std::function<void(const std::string&)>;
    // The walk's runner: a new object kept across scene loads, playing
    // `steps` from its next late step and printing through `print`.
    static UIScript* StartWalk(std::vector<ScriptStep> steps, Printer print);
    // Called at each of the runner's late steps with its printer: makes
    // sure the live settings print their change events. The game installs
    // it (the settings live in a library this runner does not link); none
    // by default.
    static inline std::function<void(const Printer&)> SettingsWatch;
    // Called at each of the runner's late steps after its own screen and
    // popup lines: the game's screens it does not link print theirs
    // (ShopReport). None by default.
    static inline std::function<void(const Printer&)> FrameWatch;
    // Called at each of the runner's late steps before its screen and popup
    // lines: what a press did comes before the popup it opened (DrawReport).
    // None by default.
    static inline std::function<void(const Printer&)> EarlyWatch;
    // A pilot step: hands the battle to the game's pilot in `mode` and says
    // true once it did, or false with why it cannot yet (the battle's
    // controls not shown). The game installs it; none by default.
    static inline std::function<bool(const std::string& mode, std::string& why)> StartPilot;
    // A printed line, for "until line".
    void Line(const std::string& line);
    bool WalkEnded() const { return m_WalkCode >= 0; }
    int WalkCode() const { return m_WalkCode; }  // 0 done, 2 a grant's id unknown, 5 timed out, -1 running
    // Ends a walk still running as timed out, saying `why`.
    void StopWalk(const std::string& why);

    void OpenPanel();
    void ClosePanel();

    void OnStarted() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnAppQuit() override;

private:
    void Report();
    void ReportMenu(const std::string& scene);
    void ReportParty();
    void Walk();
    // One try at the current step: true when it is over.
    bool TryStep(const ScriptStep& step, std::string& why);
    bool Grant(const ScriptStep& step, std::string& why);
    // Prints the line and ends the walk with that code; false.
    bool EndWalk(int code, const std::string& line);
    void Print(const std::string& line);

    void Run(const UIScriptStep& step);
    void Listen();

    int m_Frame = 0;                  // script frames run so far
    // A drag under way.
    bool m_Dragging = false;          // the button is held for a drag
    engine::Vector2 m_DragFrom;       // where it was pressed
    engine::Vector2 m_DragBy;         // how far it goes
    int m_DragFrames = 0;             // frames the move takes
    int m_DragDone = 0;               // frames of it gone
    // The walk.
    bool m_Walking = false;               // this is a walk's runner
    std::vector<ScriptStep> m_Walk;       // its steps
    Printer m_Print;                      // where its lines go
    size_t m_At = 0;                      // the step under way
    double m_StepStart = -1.0;            // when it began (-1: not yet)
    bool m_LineSeen = false;              // "until line" saw its line
    int m_WalkCode = -1;                  // how it ended, -1 while running
    std::vector<int32_t> m_GrantedItems;  // the item ids the grant steps named, in order, once each
    std::vector<int32_t> m_PlayedStages;  // the stage ids handed over to a battle, in order, once each
    std::string m_Scene;                  // the active scene last reported
    float m_LoadingSince = -1.0f;         // when the arena loading scene became active (-1: not active)
    engine::Ref<PopupPanel> m_Hub;        // the hub last looked at
    std::vector<bool> m_Shown;            // its popups' states then
    engine::Ref<UIFadePanel> m_ReadyScreen;   // the menu screen last reported ready
    engine::Ref<UIMainSceneBase> m_ReadyMenu; // the menu root last reported ready
    engine::Ref<UIMainSceneBase> m_PartyMenu; // the menu root the last party line was for
    std::string m_Leader;                     // the leader that line named
};
