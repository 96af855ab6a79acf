#pragma once
// UIFriendChallengeMainPanel — the friend-challenge event page: loads the
// event from the friend server at every opening after its first frame (the
// main menu prepares it once at start-up), shows the window, the plays
// left, the player's points and crystals, and the shop.
//
// A failed request shows the retry overlay, whose button reloads 2 s later;
// a closed event shows the not-opened overlay; both leave the detail text
// empty and the select-friend button as it was. A new event id resets the
// event's profile fields (plays, cool-down and bought lists). Offer i goes
// to slot i; slots without an offer are hidden, so a shorter shop after a
// reload shows no offer of the last one. The input is blocked from the
// request until its reply is handled. The walk's "challenge: event ..."
// line follows every reply, once the page's screen is ready (a frame after
// its fade-in ended), so it comes after the walk's screen line. Every
// authored part is optional.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/time/DateTime.h"
#include "engine/ui/UIText.h"
#include "profile/QuantityResourceEnum.h"
#include "social/friends/FriendRows.h"
#include "social/screens/challenge/UIFriendChallengeBuyItemSlot.h"

class FriendChallengeDataAgent;

class UIFriendChallengeMainPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIFriendChallengeMainPanel)
public:
    static constexpr double kRetrySeconds = 2;
    static constexpr const char* kVersionCode = "37";
    static constexpr int32_t kRunningText = 39;     // Extra: plays left, end hour and minute
    static constexpr int32_t kNotStartedText = 42;  // Extra: start month, day, hour and minute
    static constexpr int32_t kOverText = 43;        // Extra

    engine::Ref<engine::GameObject> m_RetryConnectionPanel;
    engine::Ref<engine::GameObject> m_NotOpenedPanel;
    engine::Ref<engine::GameObject> m_SelectFriendBtn;
    engine::Ref<engine::UIText> m_DetailText;
    engine::Ref<engine::UIText> m_FCPointText;
    engine::Ref<engine::UIText> m_FCCrystalText;
    std::vector<engine::Ref<UIFriendChallengeBuyItemSlot>> m_ItemArray;  // the shop slots

    bool m_Inited = false;  // the page's first frame ran

    void ReloadDisplay();
    void ReloadNumberDisplay(QuantityResourceEnum changed);
    void RefreshNumbers() { ReloadNumberDisplay(QuantityResourceEnum::FC_POINT); }
    void RetryConnection();

    // The state of the last reply: "running", "not started", "over", "not open", "retry" or "" before one.
    const std::string& State() const { return m_State; }

protected:
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    void OnDetailReply(bool ok, const FriendChallengeDataAgent& agent);
    void Report(int32_t id, int32_t maxPlays) const;

    std::string m_State;
    bool m_ReportPending = false;  // a reply waits for its line
    bool m_ReadySeen = false;      // the screen was ready at the last frame's end
    int32_t m_ReportId = 0, m_ReportMaxPlays = 0;
};
