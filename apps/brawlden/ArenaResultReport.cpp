/*
 * Polls the battle screen's ranking, retry and result panels and prints a line when its text
 * differs from the one last reported. The memory between calls sits in one static record, because
 * Watch has no object of its own. The result panel is also followed as a span: the player's cash
 * is noted when it appears, and the change is printed when it goes.
 */
#include "ArenaResultReport.h"

#include <cctype>
#include <cstdint>

#include "arena/hud/ranking/RankPanel.h"
#include "arena/hud/results/UIResultPanel.h"
#include "arena/hud/results/UITeamResultPanel.h"
#include "arena/hud/retry/RetryPanel.h"
#include "arena/runtime/InventoryNet.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"

namespace {

struct Watched {
    // The death panel hides itself, and a hidden object is not found by
    // its path: it is kept once found.
    engine::Ref<Zestrun::RetryPanel> retryPanel;
    // Each string is the text last reported for its line. Starting retry at its hidden text keeps
    // the first look from printing it.
    std::string rows, mine, retry = "retry: hidden", count, result;  // the panel starts hidden
    bool resultShown = false;
    int32_t cashAtShow = 0;
};
engine::Static<Watched> s_Watched;

// Null stands both for a missing object and for an object without the component.
template <class T>
T* Find(const char* path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    return go ? go->GetComponent<T>() : nullptr;
}
bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
template <class C>
bool Shown(const engine::Ref<C>& c) {
    return c && c->gameObject()->activeInHierarchy();
}
const char* OnOff(bool on) { return on ? "on" : "off"; }
std::string TextOf(const engine::Ref<engine::UIText>& text) { return text ? text->text() : std::string(); }

// Builds rank, name, score and mark: rank 2, name Bot, score 150 with the second icon active gives
// "2:Bot:150:m1". If several icons are active the last one counts, and with none the mark is -1.
std::string Row(const Zestrun::RankSlot& slot) {
    int mark = -1;
    for (size_t i = 0; i < slot.m_RankIcon.size(); ++i)
        if (slot.m_RankIcon[i] && slot.m_RankIcon[i]->gameObject()->activeSelf()) mark = static_cast<int>(i);
    return TextOf(slot.m_RankText) + ":" + TextOf(slot.m_NameText) + ":" + TextOf(slot.m_ScoreText) + ":m" +
           std::to_string(mark);
}

// The first case that holds decides the line, so a visible double reward hides the state of
// everything below it. Gold is on only if its button is both shown and interactable; the ad and
// quit buttons need only be shown.
std::string RetryLine(const Zestrun::RetryPanel& panel) {
    if (!panel.gameObject()->activeInHierarchy()) return "retry: hidden";
    if (Shown(panel.m_DoubleRewardObj.Get())) return "retry: double " + TextOf(panel.m_ResultText);
    if (Shown(panel.m_AutoAimObj.Get())) return "retry: autoaim";
    if (Shown(panel.m_AutoReviveObj.Get())) return "retry: auto";
    const bool gold = Shown(panel.m_ReviveButton) && panel.m_ReviveButton->interactable();
    return std::string("retry: revive gold=") + OnOff(gold) + " ad=" + OnOff(Shown(panel.m_AdReviveButton)) +
           " quit=" + OnOff(Shown(panel.m_QuitButton));
}

// The digits of the count panel's text: the seconds left.
std::string Digits(const std::string& text) {
    // A text such as "5 s" yields "5". The cast matters because isdigit is undefined for negative
    // values, which bytes of non-ASCII text can be where char is signed.
    std::string out;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) out += c;
    return out;
}

}  // namespace

void ArenaResultReport::Watch(const Printer& print) {
    Watched& w = *s_Watched;
    // An empty line is remembered but not printed. That resets the memory: "count: 5", then a
    // hidden panel, then "count: 5" again prints the count twice.
    const auto say = [&print](std::string& last, const std::string& line) {
        if (line == last) return;
        last = line;
        if (!line.empty()) print(line);
    };

    if (auto* board = Find<Zestrun::RankPanel>("/BattleUI/RankPanel"); board && board->Subscribed()) {
        std::string rows = "rank:";
        for (const auto& slot : board->m_RankSlots)
            if (slot) rows += " " + Row(*slot);
        say(w.rows, rows);
        if (board->m_MyRankSlot) say(w.mine, "rank: me " + Row(*board->m_MyRankSlot));
    }
    if (!w.retryPanel)
        if (auto* found = Find<Zestrun::RetryPanel>("/BattleUI/RetryPanel")) w.retryPanel = engine::Ref<Zestrun::RetryPanel>(found);
    // Without a player unit on the panel nothing is compared, and both lines keep their last
    // reported text.
    if (auto* retry = w.retryPanel.Get(); retry && retry->m_PlayerDummy) {
        say(w.retry, RetryLine(*retry));
        const Zestrun::UIAdCountPanel* count = retry->m_AdCountPanel.Get();
        say(w.count, count && count->gameObject()->activeInHierarchy() ? "count: " + Digits(TextOf(count->m_TimeCountText))
                                                                        : std::string());
    }

    const auto* ffa = Find<Zestrun::UIResultPanel>("/BattleUI/ResultPanel");
    const auto* team = Find<Zestrun::UITeamResultPanel>("/BattleUI/TeamResult");
    // The looked-up object only holds the panel; its m_PanelObj tells whether the result is on
    // screen. A holder that is not found counts as not shown.
    const bool ffaShown = ffa && Shown(ffa->m_PanelObj.Get());
    const bool teamShown = team && Shown(team->m_PanelObj.Get());
    // The player record is read only around a result panel: asking for it
    // earlier would create it before a walk's first steps store the
    // preferences it loads from.
    const auto cashNow = [] {
        const Zestrun::InventoryNet* inventory = Zestrun::InventoryNet::I();
        return inventory ? inventory->playerInfo->Cash : 0;
    };
    if (ffaShown || teamShown) {
        // Only the first look of a showing takes the starting cash, so a reward paid while the
        // panel is open counts as credited.
        if (!w.resultShown) {
            w.resultShown = true;
            w.cashAtShow = cashNow();
        }
        const std::string place = ffaShown ? TextOf(ffa->m_OtherRankText) : std::string(team->m_IsTeamAWin ? "win" : "lose");
        // Compared on every look, so texts that fill in or count up after the panel opens print
        // again. If both panels are shown, the free-for-all one is read.
        say(w.result, "result: place " + place + " reward " +
                          TextOf(ffaShown ? ffa->m_RewardCountText : team->m_RewardCountText) + " score " +
                          TextOf(ffaShown ? ffa->m_CurScoreText : team->m_CurScoreText));
    } else if (w.resultShown) {
        w.resultShown = false;
        const int32_t cash = cashNow();
        // Forgetting the text lets a later result with the same wording print again.
        w.result.clear();
        // With 120 at the showing and 170 now, this prints "credited 50 Cash 170". The subtraction
        // is done in 64 bits so that it cannot overflow.
        print("result: credited " + std::to_string(int64_t{cash} - w.cashAtShow) + " Cash " + std::to_string(cash));
    }
}
