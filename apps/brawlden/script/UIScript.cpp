/*
 * Drives the game's interface from scripted steps and prints what happens, in one of two modes.
 * Without a walk, the component replays m_Steps by frame number and logs the controls' events.
 * Started by StartWalk, it takes a list of ScriptStep in order, trying the current one until it
 * succeeds or runs out of time. Both modes share the drag state: a step presses the mouse, then
 * OnFrame moves and releases it over later frames. In a walk, OnLateFrame reports changed screens
 * and popups before Walk advances, until a walk code is set: 0 done, 2 unknown id, 5 timed out.
 */
#include "UIScript.h"

#include "SaveReader.h"
#include "profile/Inventory.h"
#include "profile/QuantityResourceEnum.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/PartyGroup.h"
#include "profile/rewards/AchievementQuestData.h"
#include "profile/services/ConnectionManager.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <cstdio>

#include "engine/android/AndroidJava.h"
#include "engine/core/app/Log.h"
#include "profile/services/pavik/PavikPlugin.h"
#include "engine/core/time/Time.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/input/InputDriver.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/core/events/IPointerClickHandler.h"
#include "engine/core/events/IPointerDownHandler.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIDriver.h"
#include "arena/ui/UILoadingScene.h"
#include "foundation/events/EventManager.h"
#include "realtime/pb.pb.h"
#include "ui/popups/MenuWalkReport.h"

BD_REGISTER_TYPE(UIScriptAction)
BD_REGISTER_TYPE(UIScriptStep)
BD_REGISTER_TYPE(UIScript)

void Reflect(engine::EnumBuilder<UIScriptAction>& e) {
    e.Value("Click", UIScriptAction::Click)
        .Value("Tap", UIScriptAction::Tap)
        .Value("Drag", UIScriptAction::Drag)
        .Value("Key", UIScriptAction::Key)
        .Value("Type", UIScriptAction::Type);
}

void UIScriptStep::Reflect(engine::TypeBuilder<UIScriptStep>& type) {
    type.Field("frame", &UIScriptStep::frame)
        .Field("action", &UIScriptStep::action)
        .Field("path", &UIScriptStep::path)
        .Field("delta", &UIScriptStep::delta)
        .Field("frames", &UIScriptStep::frames)
        .Field("key", &UIScriptStep::key)
        .Field("text", &UIScriptStep::text);
}

// Only the steps, the panel and its two methods are reflected. The walk's own state is not;
// StartWalk fills it in code.
void UIScript::Reflect(engine::TypeBuilder<UIScript>& type) {
    type.Base<engine::Component>()
        .Field("m_Steps", &UIScript::m_Steps)
        .Field("m_Panel", &UIScript::m_Panel)
        .Method("OpenPanel", &UIScript::OpenPanel)
        .Method("ClosePanel", &UIScript::ClosePanel);
}

namespace {

// Used by the frame-numbered replay and the control listeners. A walk's lines go through Print to
// the printer it was given.
void Say(const std::string& line) { engine::Log::Info("ui: " + line); }

// The control a press on `go` goes to: its click handler, else its press handler.
engine::GameObject* PressHandler(engine::GameObject* go) {
    // A path that finds no object arrives here as null, so callers can pass the result of Find
    // directly.
    if (!go) return nullptr;
    if (engine::GameObject* h = engine::ExecuteEvents::GetEventHandler<engine::IPointerClickHandler>(go)) return h;
    return engine::ExecuteEvents::GetEventHandler<engine::IPointerDownHandler>(go);
}

// Rounds to two decimals, so 0.126 gives "0.13". snprintf cuts a result that does not fit the
// buffer at 31 characters and still ends it properly.
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

}  // namespace

// The animator's flag is inverted: opening clears "isHidden" and closing sets it. Without a panel
// both calls do nothing.
void UIScript::OpenPanel() {
    if (engine::Animator* a = m_Panel.Get()) a->SetBool("isHidden", false);
}

void UIScript::ClosePanel() {
    if (engine::Animator* a = m_Panel.Get()) a->SetBool("isHidden", true);
}

// Every control of the scene reports to the log. The listeners capture only
// the path, so none outlives anything it reads.
void UIScript::Listen() {
    // This goes once over the controls present in the active scene, so one created afterwards gets
    // no listener from this pass. Each path is also taken now, and a later rename or move does not
    // show in the lines.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true)) {
            const std::string path = b->gameObject()->GetPath();
            b->onClick().AddListener(engine::Delegate<void()>([path] { Say("event " + path + " onClick"); }));
        }
        for (engine::Toggle* t : root->GetComponentsInChildren<engine::Toggle>(true)) {
            const std::string path = t->gameObject()->GetPath();
            t->onValueChanged().AddListener(engine::Delegate<void(bool)>(
                [path](bool on) { Say("event " + path + (on ? " on" : " off")); }));
        }
        for (engine::Slider* s : root->GetComponentsInChildren<engine::Slider>(true)) {
            const std::string path = s->gameObject()->GetPath();
            s->onValueChanged().AddListener(
                engine::Delegate<void(float)>([path](float v) { Say("event " + path + " value " + Number(v)); }));
        }
        for (engine::InputField* f : root->GetComponentsInChildren<engine::InputField>(true)) {
            const std::string path = f->gameObject()->GetPath();
            // The line gives the length of what was entered and leaves the text itself out of the
            // log.
            f->onEndEdit().AddListener(engine::Delegate<void(std::string)>([path](std::string text) {
                Say("event " + path + " ended editing with " +
                    std::to_string(engine::InputField::CodePointCount(text)) + " code points");
            }));
        }
    }
}

// StartWalk sets m_Walking just after adding the component, so a walk goes without these listeners
// only as long as OnStarted runs later than that.
void UIScript::OnStarted() {
    if (!m_Walking) Listen();
}

// Carries out one replayed step in the frame it is due. A step that cannot be done is dropped with
// an error and not tried again, unlike in TryStep, and the steps after it still run at their own
// frames.
void UIScript::Run(const UIScriptStep& step) {
    switch (step.action) {
        case UIScriptAction::Click:
        case UIScriptAction::Tap: {
            const engine::UIPressResult r = step.action == UIScriptAction::Click ? engine::UIDriver::QueueClick(step.path)
                                                                                 : engine::UIDriver::QueueTap(step.path);
            if (!r.ok) return;  // UIDriver logged why
            // Clicked when what the ray hit hands the press to the same
            // control as the object aimed at would.
            engine::GameObject* handler = PressHandler(engine::UIDriver::Find(step.path));
            // The press is already queued at this point; the comparison decides only which line is
            // logged. An object with no handler at all counts as blocked.
            if (handler && handler == PressHandler(engine::UIDriver::Find(r.hitPath)))
                Say("clicked " + step.path);
            else
                Say(step.path + " blocked by " + (r.hitPath.empty() ? std::string("nothing") : r.hitPath));
            break;
        }
        case UIScriptAction::Drag: {
            // There is one set of drag fields, so a second drag would overwrite the first while
            // the button is still down. A drag of 5 frames begun at frame 10 is released at frame
            // 16: another may start at 16, but not at 15.
            if (m_Dragging) {
                engine::Log::Error("UIScript: a drag at frame " + std::to_string(step.frame) +
                                   " starts before the last one ended");
                return;
            }
            engine::GameObject* go = engine::UIDriver::Find(step.path);
            if (!go || !go->activeInHierarchy()) {
                engine::Log::Error("UIScript: nothing to drag at " + step.path);
                return;
            }
            m_DragFrom = engine::UIDriver::ScreenRect(go).center();
            m_DragBy = step.delta;
            // The count is the divisor in OnFrame, so a step asking for 0 or fewer frames is given
            // 1.
            m_DragFrames = std::max(1, step.frames);
            m_DragDone = 0;
            m_Dragging = true;
            // The pointer has to be on the object before the button goes down, or the press would
            // land wherever the mouse was last.
            engine::InputDriver::MoveMouse(m_DragFrom);
            engine::InputDriver::PressMouseButton(0);
            Say("dragged " + step.path + " by (" + Number(step.delta.x) + ", " + Number(step.delta.y) + ")");
            break;
        }
        case UIScriptAction::Key:
            engine::InputDriver::PressKey(step.key);
            engine::InputDriver::ReleaseKey(step.key);
            Say("key " + engine::TypeOf<engine::KeyCode>()->EnumName(static_cast<int64_t>(step.key)));
            break;
        case UIScriptAction::Type:
            engine::UIDriver::Type(step.text);
            // The count is taken after the text has been made valid UTF-8, and the text itself is
            // not logged.
            Say("typed " + std::to_string(engine::InputField::CodePointCount(engine::InputField::MakeValidUtf8(step.text))) +
                " code points");
            break;
    }
}

void UIScript::OnFrame() {
    // A drag in progress moves one step a frame, then lets go.
    if (m_Dragging) {
        // With 5 frames and a distance of 100 pixels the pointer stands at 20, 40, 60, 80 and 100.
        // The release waits for the frame after the last move, so the full distance is reached
        // with the button still down.
        if (m_DragDone < m_DragFrames) {
            ++m_DragDone;
            const float t = static_cast<float>(m_DragDone) / static_cast<float>(m_DragFrames);
            engine::InputDriver::MoveMouse(m_DragFrom + m_DragBy * t);
        } else {
            engine::InputDriver::ReleaseMouseButton(0);
            m_Dragging = false;
        }
    }
    // This comes after the drag has moved, so a drag begun here makes its first move in the next
    // frame. Steps with the same frame number run in list order, and one whose number has already
    // gone by is never run.
    for (const UIScriptStep& step : m_Steps)
        if (step.frame == m_Frame) Run(step);
    ++m_Frame;
}

// A replay leaves the whole interface tree in the log as its last output. A walk prints only the
// subtrees its dump steps ask for.
void UIScript::OnAppQuit() {
    if (m_Walking) return;
    for (const std::string& line : engine::UIDriver::DumpTree()) Say(line);
}

// Creates the object that carries the walk and returns its component. DontDestroyOnLoad keeps it
// through scene changes, which a walk has to outlast. The listener holds a Ref instead of the bare
// pointer, so menu lines arriving after the runner is gone are ignored.
UIScript* UIScript::StartWalk(std::vector<ScriptStep> steps, Printer print) {
    engine::GameObject* go = engine::GameObject::Create("ScriptRunner");
    engine::GameObject::DontDestroyOnLoad(go);
    UIScript* runner = go->AddComponent<UIScript>();
    runner->m_Walking = true;
    runner->m_Walk = std::move(steps);
    runner->m_Print = std::move(print);
    // The menus' own lines ("handover: ...", "panel: ...") come in between
    // the runner's.
    MenuWalkReport::Listen([ref = engine::Ref<UIScript>(runner)](const std::string& line) {
        UIScript* live = ref.Get();
        if (!live) return;
        live->Print(line);
        // The stages the walk played, for their save lines at the end.
        static constexpr std::string_view kHandover = "handover: stage ";
        if (line.rfind(kHandover, 0) == 0) {
            // atoi reads the digits after the prefix and stops at the first other character:
            // "handover: stage 12 won" gives 12. Without digits it gives 0, which is left out. A
            // stage played twice is kept once, at its first place.
            const int32_t id = std::atoi(line.c_str() + kHandover.size());
            auto& played = live->m_PlayedStages;
            if (id > 0 && std::find(played.begin(), played.end(), id) == played.end()) played.push_back(id);
        }
    });
    return runner;
}

void UIScript::Print(const std::string& line) {
    if (m_Print) m_Print(line);
}

// Tells a waiting "until line" step that its text has come by, as any part of the line. It counts
// only while that step is the current one and has begun: a line from before the step's first turn
// in Walk does not satisfy it.
void UIScript::Line(const std::string& line) {
    if (m_Walking && m_At < m_Walk.size() && m_StepStart >= 0 && m_Walk[m_At].action == ScriptAction::Until &&
        m_Walk[m_At].until == ScriptUntil::Line && line.find(m_Walk[m_At].text) != std::string::npos)
        m_LineSeen = true;
}

// Does nothing outside a walk or after its end, so the code and message of the first ending stand.
void UIScript::StopWalk(const std::string& why) {
    if (!m_Walking || WalkEnded()) return;
    Print("script: step " + std::to_string(m_At) + " timed out: " + why);
    m_WalkCode = 5;
}

// The order decides the order of the output: the screen and popup lines of a frame come before
// whatever its steps print. Once the walk has ended, neither reports nor steps run.
void UIScript::OnLateFrame() {
    if (!m_Walking || WalkEnded()) return;
    if (SettingsWatch) SettingsWatch(m_Print);
    if (EarlyWatch) EarlyWatch(m_Print);
    Report();
    if (FrameWatch) FrameWatch(m_Print);
    Walk();
}

// The screen and popup lines: what changed since the last frame.
void UIScript::Report() {
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    if (scene != m_Scene) {
        // The arena's loading scene: how long it showed, ahead of the next screen's line.
        if (m_Scene == Zestrun::UILoadingScene::LoadingSceneName && m_LoadingSince >= 0) {
            // The time runs from the frame in which the loading scene was first noticed. Noticed
            // at 12.0 s and gone at 15.4 s, it gives "shown 3.4 s".
            char line[160];
            std::snprintf(line, sizeof line, "loading: %s shown %.1f s", scene.c_str(),
                          static_cast<double>(engine::Time::realtimeSinceStartup() - m_LoadingSince));
            Print(line);
        }
        // -1 marks that no loading scene is showing, which keeps the line above from being printed
        // with a stale time.
        m_LoadingSince = scene == Zestrun::UILoadingScene::LoadingSceneName ? engine::Time::realtimeSinceStartup() : -1.0f;
        m_Scene = scene;
        Print("screen: " + scene);
    }
    ReportMenu(scene);
    PopupPanel* hub = PopupPanel::Instance();
    // m_Shown is matched to the popup list by index, so its flags mean nothing for another hub.
    // Clearing them makes popups already open on the new hub count as newly shown.
    if (hub != m_Hub.Get()) {
        m_Hub = engine::Ref<PopupPanel>(hub);
        m_Shown.clear();
    }
    if (!hub) return;
    // Entries added by the resize start as not shown, so a popup that joins the list while
    // displayed is still reported.
    m_Shown.resize(hub->m_PopupPanelList.size(), false);
    for (size_t i = 0; i < hub->m_PopupPanelList.size(); ++i) {
        PopupBase* popup = hub->m_PopupPanelList[i].Get();
        const bool shown = popup && popup->IsDisplay();
        if (shown && !m_Shown[i]) {
            std::string line = "popup: " + popup->gameObject()->GetName();
            if (auto* confirm = dynamic_cast<ConfirmPanel*>(popup); confirm && confirm->m_Text)
                line += " \"" + engine::Log::EscapeForLine(confirm->m_Text->text()) + "\"";
            Print(line);
        }
        // Hiding is recorded too, so a popup that opens again prints another line. One that closes
        // and reopens between two reports goes unnoticed.
        m_Shown[i] = shown;
    }
}

// The main menu's lines: its shown screen once ready, and the menu's
// readiness once per menu root.
void UIScript::ReportMenu(const std::string& scene) {
    if (UIMiddlePanelBase* switcher = UIMiddlePanelBase::Current()) {
        UIFadePanel* shown = switcher->ShowingPanel();
        // A screen that is showing but not yet ready is left unrecorded, so it is looked at again
        // in the next frame and printed when its fade is ready.
        if (shown && shown != m_ReadyScreen.Get() && shown->m_IsReadyFade()) {
            m_ReadyScreen = engine::Ref<UIFadePanel>(shown);
            Print("screen: " + scene + "/" + shown->gameObject()->GetName());
        } else if (!shown) {
            // Forgetting the screen while none shows lets the same one be reported again when it
            // returns.
            m_ReadyScreen = engine::Ref<UIFadePanel>();
        }
    }
    UIMainSceneBase* menu = UIMainSceneBase::Current();
    if (menu && menu != m_ReadyMenu.Get() && menu->IsReady()) {
        m_ReadyMenu = engine::Ref<UIMainSceneBase>(menu);
        Print("menu: ready");
    }
    ReportParty();
}

// The selected group as the profile holds it, read without the profile's
// own lookup (which makes a group when there is none): an index out of
// range reads group 0, as that lookup does.
namespace {
std::string SelectedLeader(const Inventory& inv) {
    const auto& groups = inv.partyGroupArray;
    if (groups.empty()) return "none";
    const int32_t at = inv.selectedPartyIndex();
    // With 3 groups the indexes 0 to 2 stand, while -1 and 3 both read group 0. The sign is tested
    // before the cast, which would turn -1 into a huge number.
    const size_t i = at >= 0 && static_cast<size_t>(at) < groups.size() ? static_cast<size_t>(at) : 0;
    const PartyGroup* group = groups[i].get();
    const engine::Text leader = group ? group->m_LeaderCharUniqueId : engine::Text();
    return leader && !leader->empty() ? *leader : std::string("none");
}
}  // namespace

void UIScript::ReportParty() {
    UIMainSceneBase* menu = m_ReadyMenu.Get();
    const Inventory* inv = Inventory::mainInstance();
    // Waits until ReportMenu has recorded the current menu as ready, so the party line never comes
    // ahead of "menu: ready" for that menu.
    if (!menu || menu != UIMainSceneBase::Current() || !inv) return;
    const std::string leader = SelectedLeader(*inv);
    // A new menu prints the line even when the leader is the same; within one menu only a change
    // of leader does.
    if (menu == m_PartyMenu.Get() && leader == m_Leader) return;
    m_PartyMenu = engine::Ref<UIMainSceneBase>(menu);
    m_Leader = leader;
    Print("party: leader " + leader);
}

// Advances the walk as far as this frame allows. The loop lets steps that queue no input follow
// each other at once, while most others end the frame's turn when they are over. An empty walk
// goes straight to the closing report.
void UIScript::Walk() {
    while (m_At < m_Walk.size()) {
        const ScriptStep& step = m_Walk[m_At];
        const double now = engine::Time::realtimeSinceStartup();
        // A negative start means the step has not had its first turn. Clearing m_LineSeen here
        // keeps a line seen by an earlier "until" from satisfying this one.
        if (m_StepStart < 0) {
            m_StepStart = now;
            m_LineSeen = false;
        }
        // Input still queued (a tap's release lands a frame after its
        // press) is processed before the next action queues more: a mouse
        // press amid a touch would be skipped by the input module.
        const bool queues = step.action == ScriptAction::Click || step.action == ScriptAction::Tap ||
                            step.action == ScriptAction::Drag || step.action == ScriptAction::Key ||
                            step.action == ScriptAction::Type;
        // The step's clock is already running while it waits here. A drag under way is let
        // through, because its own moves keep input queued and its timeout still has to be
        // watched.
        if (queues && !m_Dragging && engine::InputDriver::pendingCount() > 0) return;
        std::string why;
        const bool over = TryStep(step, why);
        // A grant with an unknown id has already printed its line and set the code, so there is
        // nothing left to time out or to advance.
        if (WalkEnded()) return;
        if (!over) {
            // The clock is read against the limit only after a try, so even a timeout of 0 gives
            // the step one attempt. The 1e-9 absorbs rounding when the elapsed time lands on the
            // limit. For a wait, false just means that its seconds are not over, so it never times
            // out.
            if (step.action == ScriptAction::Wait || now - m_StepStart + 1e-9 < step.timeout) return;
            if (!step.optional) {
                StopWalk(why);
                return;
            }
            Print("script: step " + std::to_string(m_At) + " skipped: " + why);
        }
        ++m_At;
        // The next step stamps its own start when it finds -1, and until then Line ignores what it
        // hears.
        m_StepStart = -1.0;
        // A step that queued input lets a frame process it before the next.
        if (step.action != ScriptAction::Wait && step.action != ScriptAction::Until &&
            step.action != ScriptAction::Dump && step.action != ScriptAction::Lobby)
            return;
    }
    // What the profile left in its save file, when the run has one.
    if (const Inventory* inv = Inventory::mainInstance()) {
        const SaveReader reader(inv);
        // These lines need the saved data the reader loaded. The profile lines further down need
        // only the live inventory and are printed either way.
        if (reader.loaded()) {
            for (int32_t id : m_PlayedStages) Print(reader.StageLine(id));
            Print(reader.LadderLine());
            Print(reader.WorldBossLine());
            for (const std::string& line : reader.DrawLines()) Print(line);
            for (const std::string& line : reader.CharLines(m_GrantedItems)) Print(line);
            for (const std::string& line : reader.ShopLines()) Print(line);
            const ConnectionManager* server = ConnectionManager::Registered();
            // The server's date is passed on only once its data has loaded; otherwise the gift
            // lines get no date at all.
            const auto today = server && server->loadServerDataOk ? std::optional(server->ServerDate) : std::nullopt;
            for (const std::string& line : reader.GiftLines(today)) Print(line);
            Print(reader.TutorLine());
            for (const std::string& line : reader.AchievementLines("FriendCountGe")) Print(line);
            for (const std::string& line : reader.SocialLines()) Print(line);
            std::vector<int32_t> serverAchievements;
            if (server && server->NetAchievementDataList)
                for (const auto& data : *server->NetAchievementDataList)
                    if (data) serverAchievements.push_back(data->Id);
            for (const std::string& line : reader.EventLines(serverAchievements)) Print(line);
        }
        for (const std::string& line : reader.ProfileLines()) Print(line);
    }
    Print("script: done");
    m_WalkCode = 0;
}

// The grant waits for the loaded profile, checks every id against its
// tables before giving anything, then gives through the profile's own
// operations (the character-added event off) and marks it dirty.
bool UIScript::Grant(const ScriptStep& step, std::string& why) {
    Inventory* inv = Inventory::mainInstance();
    // Returning false has Walk try again next frame, so a grant placed early in a walk waits for
    // the profile up to its timeout.
    if (!inv || !inv->GameDataLoaded()) {
        why = "the profile has not loaded";
        return false;
    }
    const ScriptGrant& g = step.grant;
    std::vector<InvItemInfo*> items;
    std::vector<CharInfo*> chars;
    // Both loops finish before the first change to the profile, so an unknown id leaves it
    // untouched instead of half granted. The pointers are collected in the order of the grant's
    // entries, because the loops below pair them by index.
    for (const ScriptGrant::Entry& e : g.items) {
        InvItemInfo* info = inv->invItemInfoRes ? inv->invItemInfoRes->getItemInfo(e.id) : nullptr;
        if (!info) return EndWalk(2, "script: step " + std::to_string(m_At) + ": " + e.pointer + ": no item " + std::to_string(e.id));
        items.push_back(info);
    }
    for (const ScriptGrant::Entry& e : g.chars) {
        CharInfo* info = inv->charInfoRes ? inv->charInfoRes->getCharInfo(e.id) : nullptr;
        if (!info) return EndWalk(2, "script: step " + std::to_string(m_At) + ": " + e.pointer + ": no character " + std::to_string(e.id));
        chars.push_back(info);
    }
    // 0 is a level that gets set; only the default of -1 leaves the king level as it is. For cash
    // and goldcoin 0 means nothing to add.
    if (g.kingLevel >= 0) inv->kingLevel = g.kingLevel;
    if (g.cash > 0) inv->addQuantityResource(QuantityResourceEnum::CASH, g.cash, std::string("ScriptGrant"));
    if (g.goldcoin > 0) inv->addQuantityResource(QuantityResourceEnum::GOLDCOIN, g.goldcoin, std::string("ScriptGrant"));
    for (size_t i = 0; i < items.size(); ++i) {
        // A quantity of 0 adds nothing, yet the id is still remembered once, so the closing report
        // passes it to CharLines.
        if (g.items[i].amount > 0) inv->addInvItemQty(items[i], g.items[i].amount);
        if (std::find(m_GrantedItems.begin(), m_GrantedItems.end(), g.items[i].id) == m_GrantedItems.end())
            m_GrantedItems.push_back(g.items[i].id);
    }
    for (size_t i = 0; i < chars.size(); ++i) {
        CharInfo* info = chars[i];
        // An explicit rarity of 0 is kept; only -1 falls back to the definition's own.
        const int32_t rare = g.chars[i].amount >= 0 ? g.chars[i].amount : info->initRare;
        inv->addCharAttrib(info, rare, info->initQuality, info->initLevel, false);
    }
    inv->IsDirty(true);
    Print("grant: applied");
    return true;
}

// Returns false so that a step can print, set the code and leave in one statement. Walk sees the
// code and does not treat the false as a step to be tried again.
bool UIScript::EndWalk(int code, const std::string& line) {
    Print(line);
    m_WalkCode = code;
    return false;
}

// Makes one attempt at a step: true means it is over, false means try again next frame, with why
// holding the text for a timeout or skip. An attempt may be repeated many times, so the actions
// check their conditions before they do anything that must happen only once.
bool UIScript::TryStep(const ScriptStep& step, std::string& why) {
    const double now = engine::Time::realtimeSinceStartup();
    auto clickable = [&](const std::string& path) {
        const engine::UIPressResult r = engine::UIDriver::HitTest(path);
        if (!r.ok) why = r.error;
        return r.ok;
    };
    auto active = [](const std::string& path) {
        const engine::GameObject* go = engine::UIDriver::Find(path);
        return go && go->activeInHierarchy();
    };
    switch (step.action) {
        case ScriptAction::Click:
        case ScriptAction::Tap: {
            if (!clickable(step.path)) return false;
            const engine::UIPressResult r = step.action == ScriptAction::Click ? engine::UIDriver::QueueClick(step.path)
                                                                               : engine::UIDriver::QueueTap(step.path);
            if (!r.ok) why = r.error;
            return r.ok;
        }
        // A drag takes several turns. The first presses the button and returns false, later ones
        // return false while OnFrame moves the pointer, and the first turn after the release
        // returns true. The timeout covers all of it, so a drag of many frames needs a limit to
        // match.
        case ScriptAction::Drag: {
            if (m_Dragging) {  // under way: over once released
                why = "the drag of " + step.path + " did not end";
                return false;
            }
            // A frame count above 0 with no drag under way means this step's drag has been
            // released. Setting it back to 0 lets the next drag step begin afresh instead of being
            // taken as done.
            if (m_DragFrames > 0) {  // released in an earlier frame
                m_DragFrames = 0;
                return true;
            }
            if (!clickable(step.path)) return false;
            const engine::Vector2 from = engine::UIDriver::ScreenRect(engine::UIDriver::Find(step.path)).center();
            engine::Vector2 by = step.delta;
            // A target object replaces the distance, which is then measured centre to centre: from
            // (100, 200) to a target at (340, 200) gives (240, 0). It is measured once, so a
            // target that moves later is not followed.
            if (!step.toPath.empty()) {
                if (!active(step.toPath)) {
                    why = step.toPath + " is not active";
                    return false;
                }
                by = engine::UIDriver::ScreenRect(engine::UIDriver::Find(step.toPath)).center() - from;
            }
            m_DragFrom = from;
            m_DragBy = by;
            m_DragFrames = step.frames;
            m_DragDone = 0;
            m_Dragging = true;
            engine::InputDriver::MoveMouse(m_DragFrom);
            engine::InputDriver::PressMouseButton(0);
            why = "the drag of " + step.path + " did not end";
            return false;
        }
        case ScriptAction::Key:
            engine::InputDriver::PressKey(step.key);
            engine::InputDriver::ReleaseKey(step.key);
            return true;
        case ScriptAction::Type: engine::UIDriver::Type(step.text); return true;
        case ScriptAction::Dump: {
            if (!active(step.path)) {
                why = step.path + " is not active";
                return false;
            }
            // The path must end where the line's path part does or at a "/". For "/HUD/Shop" this
            // keeps "/HUD/Shop/Buy" and leaves out "/HUD/ShopBadge", which a bare prefix test
            // would let in.
            for (const std::string& line : engine::UIDriver::DumpTree())
                if (line.compare(0, step.path.size(), step.path) == 0 &&
                    (line.size() == step.path.size() || line[step.path.size()] == ' ' || line[step.path.size()] == '/'))
                    Print("ui: " + line);
            return true;
        }
        case ScriptAction::Wait: return now - m_StepStart + 1e-9 >= step.seconds;
        case ScriptAction::Grant: return Grant(step, why);
        case ScriptAction::Pref:
            switch (step.pref.kind) {
                case ScriptPref::Kind::Int: engine::Preferences::SetInt(step.pref.key, step.pref.intValue); break;
                case ScriptPref::Kind::Float: engine::Preferences::SetFloat(step.pref.key, step.pref.floatValue); break;
                case ScriptPref::Kind::String: engine::Preferences::SetString(step.pref.key, step.pref.stringValue); break;
            }
            return true;
        case ScriptAction::Pilot:
            // A missing pilot is not an immediate end: the step is tried until its timeout and
            // then stops the walk with this reason.
            if (!StartPilot) {
                why = "no pilot in this game";
                return false;
            }
            return StartPilot(step.text, why);
        case ScriptAction::Sdk:
            // The stand-in SDK's callback, to its registered receiver only;
            // the text is outside input and never printed.
            if (!engine::AndroidBridge::IsReceiver(PavikPlugin::ReceiverName)) {
                why = std::string("no SDK receiver ") + PavikPlugin::ReceiverName;
                return false;
            }
            engine::AndroidBridge::SendToGame(PavikPlugin::ReceiverName, step.method, step.text);
            return true;
        case ScriptAction::Lobby: {
            // What a lobby channel would deliver: the result on the hub under its code.
            pb::RetInfo info;
            // The code serves twice, inside the message and as the event it is raised under, so
            // both always agree.
            info.set_retcode(step.code);
            info.set_data(step.data);
            Zestrun::EventManager::I()->TriggerEvent(static_cast<Zestrun::RetCode>(step.code), info);
            return true;
        }
        case ScriptAction::Until: {
            bool holds = false;
            switch (step.until) {
                case ScriptUntil::Scene: holds = engine::SceneManager::GetActiveScene().name() == step.text; break;
                case ScriptUntil::Active: holds = active(step.text); break;
                // An object that does not exist counts as inactive too, so this holds for one that
                // was destroyed or not yet created.
                case ScriptUntil::Inactive: holds = !active(step.text); break;
                // Returns directly because the hit test has already put its own, more exact reason
                // into why.
                case ScriptUntil::Clickable: return clickable(step.text);
                case ScriptUntil::Line: holds = m_LineSeen; break;
            }
            if (!holds) {
                // Indexed by the value of ScriptUntil, so the texts have to stay in the enum's
                // order.
                static const char* const kWhat[] = {"scene ", "active ", "inactive ", "clickable ", "a line holding "};
                why = std::string(kWhat[static_cast<int>(step.until)]) + step.text;
            }
            return holds;
        }
    }
    return false;
}
