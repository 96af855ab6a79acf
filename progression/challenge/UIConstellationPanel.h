#pragma once
// UIConstellationPanel — the constellation page of the boss challenge
// screen: three of the twelve constellations a day (drawn with
// engine::Random, always different), three battles a day, plays bought
// back for 10, 20, then 30 goldcoin, and redraws for 20 goldcoin, neither
// limited.
//
// Rules it keeps:
// - Only constellations with at least two stages are drawn; a slot
//   position beyond them is hidden, as is every position past m_MaxStage.
// - A drawn constellation is kept in the profile until a paid redraw or
//   the daily renewal empties the slots; the next showing draws again.
// - Each slot is connected once, however often the slots are set up.
// - Every showing raises firstEnterConstellationEvent (the tutorial keeps
//   its own once-only flag) and reopens the ready panel while it was open.
//
// After each UpdateDisplay the walk reporter gets (MenuWalkReport)
//   star: plays=<n>/3 buybacks=<n> redraws=<n> slots=<ConstellationName>,...

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"

class ConstellationSlot;
class StageInfo;
class UIConstellationReadyPanel;

class UIConstellationPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIConstellationPanel)
public:
    enum class ConstellationName : int32_t {
        Aries = 0, Taurus = 1, Gemini = 2, Cancer = 3, Leo = 4, Virgo = 5, Libra = 6,
        Scorpio = 7, Sagittarius = 8, Capricorn = 9, Aquarius = 10, Pisces = 11, Count = 12,
    };

    // One constellation's authored stages: index 0 hard, index 1 hell.
    struct StageInfoArray {
        BD_REFLECT_RECORD(StageInfoArray)
        std::vector<engine::Ref<StageInfo>> stageInfoArray;
    };

    static constexpr int32_t MAX_PLAY_COUNT = 3;
    static constexpr int32_t MAX_RESET_COUNT = std::numeric_limits<int32_t>::max();
    static constexpr int32_t MAX_REFRESH_COUNT = std::numeric_limits<int32_t>::max();
    static constexpr std::array<int32_t, 3> RESET_GOLD_COIN_COST = {10, 20, 30};
    static constexpr std::array<int32_t, 1> REFRESH_GOLD_COIN_COST = {20};
    static constexpr const char* RESET_REASON = "ConstellationReset";
    static constexpr const char* REFRESH_REASON = "ConstellationRefresh";
    static constexpr int32_t FREE_TEXT = 39;          // Popup: a free action's caption
    static constexpr int32_t RESET_COST_TEXT = 40;    // Popup: "{0}" the next buy-back's cost
    static constexpr int32_t FREE_CONFIRM_TEXT = 44;  // Popup: confirm a free action
    static constexpr int32_t RESET_BUY_TEXT = 45;     // Popup: "{0}" goldcoin for a buy-back
    static constexpr int32_t PLAYS_USED_TEXT = 78;    // Popup: "{0}" plays a day
    static constexpr int32_t KING_LEVEL_TEXT = 82;    // Popup: "{0}" the constellation's level
    static constexpr int32_t REFRESH_COST_TEXT = 85;  // Popup: "{0}" the next redraw's cost
    static constexpr int32_t REFRESH_BUY_TEXT = 88;   // Popup: "{0}" goldcoin for a redraw

    std::vector<StageInfoArray> m_ConstellationStageList;  // by ConstellationName
    engine::Ref<engine::UIText> m_ResetCount;         // buy-backs today
    engine::Ref<engine::UIText> m_ResetButtonText;    // the next buy-back's price
    engine::Ref<engine::UIText> m_PlayCountText;      // plays today
    engine::Ref<engine::UIText> m_RefreshCount;       // redraws today
    engine::Ref<engine::UIText> m_RefreshButtonText;  // the next redraw's price
    std::vector<engine::Ref<ConstellationSlot>> m_ConstellationSlot;  // the slots, at least three
    engine::Ref<UIConstellationReadyPanel> m_ConstellationReadyPanel;
    std::vector<engine::Ref<engine::Sprite>> m_NameBarSpriteArray;  // per constellation, to the slots
    std::vector<engine::Ref<engine::Sprite>> m_BgSpriteArray;       // per constellation, to the slots
    int32_t m_MaxStage = 3;  // constellations shown at once
    engine::Event<> firstEnterConstellationEvent;  // raised at every showing
    bool m_Inited = false;

    static int32_t GetResetGoldCoinCost(int32_t count);
    static int32_t GetRefreshGoldCoinCost(int32_t count);
    static const char* Name(ConstellationName c);

    void OnResetPressed();
    void OnRefreshPressed();
    void OnSlotPressed(ConstellationSlot* slot);
    void SetUpConstellationSlot(bool refresh);
    void UpdateDisplay();
    void UpdateMode();
    void OnResetConfirmed();
    void OnRefreshConfirmed();

    int32_t PlayCountToday() const;
    void PlayCountToday(int32_t count);
    int32_t ResetCountToday() const;
    void ResetCountToday(int32_t count);
    int32_t RefreshCountToday() const;
    void RefreshCountToday(int32_t count);
    int32_t GetStageId(int32_t position) const;
    void SetStageId(int32_t position, int32_t constellation);
    int32_t StageCount() const { return m_MaxStage; }

    void OnStarted() override;
    void OnEnabled() override;

private:
    void Show();
    void Report() const;
    std::vector<int32_t> m_Connected;  // slot indexes already connected to OnSlotPressed
};

void Reflect(engine::EnumBuilder<UIConstellationPanel::ConstellationName>& e);
