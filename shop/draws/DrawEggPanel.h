#pragma once
// DrawEggPanel — the main menu's egg draw screen ("DrawEggPanel"): one egg
// for 20 goldcoins or ten for 180, a free single egg after a rewarded video,
// and the first-run tutorial's fixed newbie draw.
//
// Rules it keeps:
// - A paid draw checks the goldcoins first (too few: nothing happens), then
//   the daily limit (dailyDrawCount + eggs above GameConfig::DAILY_DRAW_LIMIT:
//   text Popup 81, nothing drawn); the free and newbie draws skip both and
//   charge nothing, and may push dailyDrawCount past the limit.
// - StartDraw reseeds engine::Random with the low 32 bits of the local now
//   in ticks, then rolls every egg, also the forced one: egg 9 of a ten-draw
//   is of group 5 when no earlier egg was. Groups and prizes are walked in
//   file order; a group without a weight above 0 for the mode takes no part
//   and its prizes are no candidates, so an egg of it (or of group 0 when no
//   group is reached) wins nothing. Every egg counts toward dailyDrawCount
//   and drawEggFixDrawCount, won or not. A negative weight counts as 0, with
//   one warning per table.
// - At ten counted eggs the every-ten bonus (DrawEggBonusSequence) is granted
//   and the next one is taken and shown at once; a ten-draw with a featured
//   character naming a shard item also grants one shard (counted apart, so
//   the summary's "ten per bonus" leaves shards out).
// - Everything is granted and the profile marked dirty before the
//   presentation opens; the presentation only shows it. The bonuses of draws
//   chained from the presentation are announced together when it closes.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "profile/defs/CharInfo.h"
#include "profile/offline/EggPoolData.h"
#include "profile/offline/EggPoolGroupData.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/records/ResourceData.h"
#include "ui/widgets/UIInvItemSlot.h"

class UICharModelRTLoader;
class UICardGetEffectPanel;

class DrawEggPanel : public engine::Component {
    BD_REFLECT_OBJECT(DrawEggPanel)
public:
    enum class Mode : int32_t { Draw_1 = 0, Draw_10 = 1 };

    static constexpr int32_t HIGH_LEVEL_GROUP_NUM = 5;      // the high group; egg 9 of a ten-draw falls back on it
    static constexpr int32_t FIX_DRAW_COUNT = 10;           // eggs per every-ten bonus
    static constexpr int32_t DEFAULT_REQ_GOLDCOIN_1 = 20;   // price of one egg
    static constexpr int32_t DEFAULT_REQ_GOLDCOIN_10 = 180; // price of ten eggs
    static constexpr int32_t TOP_BAR_PAUSE = 7;             // the top bar's three counters
    static constexpr float MODEL_SCALE = 1.8f;              // the featured models' scale

    // Authored parts.
    engine::Ref<engine::GameObject> m_BtnList;            // the prize-list button (hidden at start)
    engine::Ref<engine::GameObject> m_BtnTarvoFreeDraw;   // the free-draw-after-video button
    engine::Ref<UIInvItemSlot> m_SlotTemplate;            // the bonus slot's template
    engine::Ref<engine::Transform> m_SlotPos;             // where the bonus slot goes
    engine::Ref<engine::UIText> m_ProgressText;           // eggs to the next bonus
    engine::Ref<engine::Image> m_ProgressBar;             // drawEggFixDrawCount / 10
    engine::Ref<engine::UIText> m_LimitText;              // eggs left today
    engine::Ref<engine::UIText> m_BonusText;              // the ten-draw's bonus text
    engine::Ref<CharInfo> m_LeftModelInfo;                // featured character whose shard a ten-draw adds
    engine::Ref<CharInfo> m_RightModelInfo;               // second featured character (shown only)
    engine::Ref<UICharModelRTLoader> m_LeftModel;         // model viewers of the two
    engine::Ref<UICharModelRTLoader> m_RightModel;
    engine::Ref<UICardGetEffectPanel> m_CardGetEffect;    // the card reveal of a won character bonus
    engine::Ref<engine::RectTransform> m_ItemPos;         // the prize area the first-draw lesson points at

    // Screen state.
    int32_t m_ReqGoldcoin1 = DEFAULT_REQ_GOLDCOIN_1;
    int32_t m_ReqGoldcoin10 = DEFAULT_REQ_GOLDCOIN_10;
    std::shared_ptr<ResourceData> m_ExtraResourceData;                  // the next every-ten bonus
    engine::Ref<UIInvItemSlot> m_InstSlot;                              // the slot that shows it
    std::vector<std::shared_ptr<EggPoolData>> m_DrawedEggPoolDataList;  // the last draw's prizes, shuffled
    std::vector<std::shared_ptr<ResourceData>> m_ExtraResourceDataGainList;  // bonuses since the presentation last closed
    int32_t m_ExtraBonusGiftCount = 0;                                  // how many of them are featured shards
    bool m_Inited = false;

    void Draw1();
    void Draw10();
    int32_t GetDraw1RequireGoldcoin() const { return m_ReqGoldcoin1; }
    int32_t GetDraw10RequireGoldcoin() const { return m_ReqGoldcoin10; }
    // The draw without cost or limit checks, over the shipped tables.
    void StartDraw(Mode mode);
    // The same over the given tables (the shipped ones are read once per run).
    void StartDraw(Mode mode, const OfflineRows<EggPoolGroupData>& groups, const OfflineRows<EggPoolData>& prizes);
    void DrawNewbieEgg(const std::vector<std::shared_ptr<EggPoolData>>& list);

    void OnBtnTarvoFreeDraw();
    void OnTarvoFreeDrawReward();
    void UpdateTarvoFreeDrawBtn();

    std::shared_ptr<ResourceData> GetExtraResourceData() const;
    void UpdateResourceData();
    void UpdateDisplay();
    void ShuffleResultList();
    void PopupDrawEggList();
    void OnChanceBtnPress();
    void CheckDisplayJpAdbPanel(engine::GameObject* panel) const;
    // The close handler of a paid or free draw's presentation.
    void ShowBonusSummary();

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAppPause(bool paused) override;

private:
    void PaidDraw(Mode mode);
    // One warning per table that holds a negative weight (read as 0).
    void WarnNegativeWeights(const OfflineRows<EggPoolGroupData>& groups, const OfflineRows<EggPoolData>& prizes);
    void CountEgg();
    void GrantFixBonus();
    void OpenPresentation(bool newbie);
    void PlayCardReveal(const ResourceData& entry);

    std::set<const void*> m_WarnedTables;  // tables already warned about
};

void Reflect(engine::EnumBuilder<DrawEggPanel::Mode>& e);
