/*
 * Turns the ladder screen and the ladder fight's result panels into printed lines. Frame searches
 * for the screen and for the fight's driver while it holds none, then compares what is showing
 * with what it saw on the call before, so a panel is told once per appearance and not once per
 * frame. The rank line comes from OnReply instead, which runs when the screen's replyHandled event
 * fires. An empty Ref is what starts a new search, so a second fight or a reopened screen is
 * picked up the same way as the first.
 */
#include "LadderScreenReport.h"

#include "LadderReport.h"
#include "campaign/driver/BattleLogicControllerAuto.h"
#include "engine/core/object/Transform.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/UIText.h"
#include "profile/Inventory.h"
#include "profile/friends/FriendAttrib.h"
#include "social/battle/UILadderFightEndingPanel.h"
#include "social/battle/UILadderFightLosingPanel.h"
#include "social/screens/ladder/UILadderBattlePanel.h"
#include "social/screens/ladder/UILadderPanel.h"
#include "social/screens/ladder/UILadderRewardItemSlot.h"

namespace {

const char* kScreenPath = "/2DCanvas/MiddlePanel/LadderPanel";

template <class T>
T* FindOn(const char* path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    return go ? go->GetComponent<T>() : nullptr;
}

// Looks at the object's own switch only, not at its parents; the win panel test in Frame therefore
// adds activeInHierarchy for the panel itself.
bool Up(const engine::Ref<engine::GameObject>& object) { return object.Get() && object.Get()->activeSelf(); }

std::string Side(const FriendAttrib* side) {
    return side ? side->m_PlayerName + " bp " + std::to_string(side->m_RefBattlePoint) : std::string("none bp 0");
}

}  // namespace

// The screen's event holds a delegate bound to this object, so it has to be removed while the
// screen still lives; a screen already gone needs nothing.
LadderScreenReport::~LadderScreenReport() {
    if (UILadderPanel* s = m_Screen.Get()) s->replyHandled.Remove({this, &LadderScreenReport::OnReply});
}

void LadderScreenReport::OnReply() {
    UILadderPanel* s = m_Screen.Get();
    const Inventory* inv = Inventory::mainInstance();
    if (!s || !inv) return;
    int rows = 0;
    // Switched-off rows are fetched too and must not be counted: five rows with two of them off
    // print as 3.
    if (engine::GameObject* parent = s->m_RewardItemSlotParent.Get())
        for (UILadderRewardItemSlot* row : parent->GetComponentsInChildren<UILadderRewardItemSlot>(true))
            rows += row->gameObject()->activeSelf() ? 1 : 0;
    const std::string fights = s->m_DetailText.Get() ? s->m_DetailText.Get()->text() : std::string();
    m_Print("ladder: rank " + std::to_string(inv->ladderRank) + " stars " + std::to_string(inv->ladderStar) +
            ", fights " + fights + ", reward rows " + std::to_string(rows) + ", fight button " +
            (Up(s->m_FightBtn) ? "on" : "off"));
    if (Up(s->m_RetryConnectionPanel)) m_Print("ladder: overlay retry");
    if (Up(s->m_NotOpenedPanel)) m_Print("ladder: overlay not open");
}

void LadderScreenReport::Frame() {
    if (!m_Screen.Get())
        if (UILadderPanel* s = FindOn<UILadderPanel>(kScreenPath)) {
            m_Screen = s;
            m_ReadyShown = false;
            s->replyHandled.Add({this, &LadderScreenReport::OnReply});
        }
    if (UILadderPanel* s = m_Screen.Get()) {
        UILadderBattlePanel* ready = s->m_BattleReadyPanel.Get();
        // The panel counts as up only once it holds the rival's data, so the line waits for that
        // data even if the panel shows earlier.
        const bool up = ready && ready->gameObject()->activeInHierarchy() && ready->m_EnemyAttrib;
        if (up && !m_ReadyShown)
            m_Print("ladder: ready, me " + Side(ready->m_PlayerAttrib.get()) + ", rival " + Side(ready->m_EnemyAttrib.get()));
        m_ReadyShown = up;
    }
    if (!m_Driver.Get())
        if (BattleLogicControllerAuto* d = BattleLogicControllerAuto::findInstance()) {
            // The panels sit on the fight's canvas, hidden until the scene is up.
            m_Driver = d;
            // Called in the same frame the driver is first found, because the fighters have to be
            // armed before the driver starts.
            LadderReport::Watch();
            engine::Transform* canvas = d->m_UICanvas.Get() ? d->m_UICanvas.Get()->transform() : nullptr;
            engine::Transform* win = canvas ? canvas->Find("WinPanel") : nullptr;
            engine::Transform* lose = canvas ? canvas->Find("LosePanel") : nullptr;
            m_Win = win ? win->gameObject()->GetComponent<UILadderFightEndingPanel>() : nullptr;
            m_Lose = lose ? lose->gameObject()->GetComponent<UILadderFightLosingPanel>() : nullptr;
            m_NextShown = m_LoseShown = false;
        }
    // Before their start the panels show as authored: only an ended fight counts.
    const bool ended = m_Driver.Get() && m_Driver.Get()->m_EndingProgress;
    // The next button triggers the line, not the panel itself, so the stars and the rank text are
    // read late. With three star objects of which two are on, it prints "stars 2".
    if (UILadderFightEndingPanel* w = m_Win.Get()) {
        const bool next = ended && w->gameObject()->activeInHierarchy() && Up(w->m_NextBtn);
        if (next && !m_NextShown) {
            int lit = 0;
            for (const auto& star : w->m_StageQuestStar) lit += Up(star) ? 1 : 0;
            const std::string text = w->m_RankText.Get() ? w->m_RankText.Get()->text() : std::string();
            m_Print("ladder: win panel stars " + std::to_string(lit) + ", rank text \"" + text + "\", next on");
        }
        // Stored on each call, so a button that goes off and comes back prints a new line.
        m_NextShown = next;
    }
    if (UILadderFightLosingPanel* l = m_Lose.Get()) {
        const bool up = ended && l->gameObject()->activeInHierarchy();
        if (up && !m_LoseShown) m_Print("ladder: lose panel shown");
        m_LoseShown = up;
    }
}
