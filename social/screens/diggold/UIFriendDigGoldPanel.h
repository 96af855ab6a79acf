#pragma once
// UIFriendDigGoldPanel — the friends hub's dig-gold page, with three faces
// decided by the friend manager's current run: the selection page (no
// run: pick one or two friends and start), the digging page (a countdown
// while the gold fills over the run's last hour) and the finish page (the
// run is over: collect its gold and, by chance, a bonus item).
//
// The page listens to the manager's reload and friend-list changes while
// enabled and redraws only while the manager is ready. Its rows copy the
// row template under the recommended or the friends' grid; players in
// cool-down or without a party leader get no row. A start rolls the bonus
// through engine::Random (40, 20, 10, 5 % by the day's run count); at most
// three bonus items a day are given.
//
// A finish press tries the finish at most twice, the second time after 2 s
// behind the block-input popup. The top bar's face, crystal and cash
// counters are held from the try until the got-resources popup releases
// them, or released at once when the try stops (no finishable run, or the
// last failure), which also hides the retry's block-input popup.
//
// Every authored part is optional; without a row template or a grid no row
// is built and one error names the page's path. The walk's
// "diggold: <face> page, ..." line follows each face change and choice.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/time/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "progression/widgets/UICharElementType.h"
#include "social/friends/FriendDigGoldRecord.h"
#include "social/friends/FriendNetCode.h"
#include "social/screens/friends/UIFriendSelectBox.h"

class UIFriendDigGoldPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIFriendDigGoldPanel)
public:
    static constexpr int32_t MAX_DIG_MEMBER_ALLOW = 2;
    static constexpr std::array<int32_t, 4> kBonusPercent = {40, 20, 10, 5};  // by the day's run count, capped at 3
    static constexpr int32_t kMaxBonusItemsADay = 3;
    static constexpr double kGoldFillSeconds = 3600;  // the shown gold fills over the run's last hour
    static constexpr double kRetrySeconds = 2;
    static constexpr int32_t kTopBarCounters = 7;  // face, crystal and cash
    static constexpr int32_t kTimeLeftText = 27;   // Extra: hours, minutes, seconds
    static constexpr int32_t kChosenText = 28;     // Extra: chosen count and the most
    static constexpr int32_t kLevelText = 61;      // Popup: the level needed
    static constexpr int32_t kFailedText = 63;     // Popup: refused or unanswered
    static constexpr int32_t kNobodyText = 66;     // Popup: nobody chosen

    engine::Ref<UIFriendSelectBox> m_FriendSelectBoxTemplate;  // the row template
    engine::Ref<engine::GameObject> m_FriendPanel;             // the selection page
    engine::Ref<engine::Transform> m_ServerRecommandListGrid;
    engine::Ref<engine::Transform> m_OwnFriendRecommandListGrid;
    engine::Ref<engine::GameObject> m_AddFriendHints;
    engine::Ref<UICharElementType> m_DigElementIcon;
    engine::Ref<engine::Button> m_StartDigBtn;
    engine::Ref<engine::UIText> m_SelectDigMemberText;
    engine::Ref<engine::GameObject> m_DiggingPanel;            // the run page
    engine::Ref<engine::GameObject> m_DigBonusGroup;
    engine::Ref<engine::UIText> m_DigDurationText;
    engine::Ref<engine::UIText> m_DigGoldGainText;
    engine::Ref<engine::Animator> m_GoldShakeAnimation;
    std::vector<engine::Ref<engine::GameObject>> m_FinishDigDisablePartArray;  // shown only while digging
    engine::Ref<engine::Button> m_FinishDigBtn;

    void ReloadDisplay();
    void StartDigGold();
    void FinishDigGold();
    void TryFinishDigGold();
    void OnDigGoldMemberSelected(UIFriendSelectBox* row);
    void ShowDigFinishPanel(int32_t gold);
    engine::Routine DigCountDown(engine::DateTime endTime, int32_t gold);
    // One countdown frame: the time-left and gold texts for `remaining`.
    void ShowRemaining(engine::TimeSpan remaining, int32_t gold);

    // The gold shown with `remainingSeconds` left of a run paying `gold`.
    static int32_t GoldSoFar(double remainingSeconds, int32_t gold);
    // The bonus chance for the day's run count.
    static int32_t BonusPercent(int32_t dailyCount);

    const std::vector<UIFriendSelectBox*>& Chosen() const { return m_DigMemberList; }
    std::vector<UIFriendSelectBox*> Rows() const;  // both grids, recommended first
    // "selection", "digging" or "finish".
    const std::string& Face() const { return m_Face; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void SetFace(const std::string& face);
    void Report() const;
    void OnDigStarted(FriendNetCode code);
    void OnFinished(std::shared_ptr<FriendDigGoldRecord> run, FriendNetCode code);
    // Releases what a try holds: the top bar's counters, and the retry's block-input popup.
    void ReleaseHold();
    void UpdateChosenText();

    std::vector<UIFriendSelectBox*> m_DigMemberList;
    int32_t m_FinishAutoRetryLeft = 0;
    bool m_RetryBlocking = false;  // the retry showed the block-input popup
    bool m_MissingLogged = false;
    std::string m_Face;
};
