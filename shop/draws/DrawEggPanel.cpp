/*
 * Runs the egg draw from button to popup: check and charge, roll and grant, then present. The paid
 * and free paths meet in StartDraw, which picks a group and then a prize by weight for each egg
 * and counts the egg through CountEgg; the newbie draw grants a given list instead. Bonuses earned
 * on the way are granted at once but also collected in m_ExtraResourceDataGainList, which the
 * presentation's close handler announces and empties. The list therefore has to survive several
 * draws, while m_DrawedEggPoolDataList is rebuilt by each one.
 */
#include "shop/draws/DrawEggPanel.h"

#include <algorithm>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/DateTime.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/QuantityResourceEnum.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/rewards/AchievementTypeEnum.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/services/TrakPluginHelper.h"
#include "profile/services/advert/MobManager.h"
#include "progression/cards/UICardGetEffectPanel.h"
#include "progression/preview/UICharModelRTLoader.h"
#include "shop/draws/DrawEggBonusSequence.h"
#include "ui/base/UIMainMenuTopBarBase.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(DrawEggPanel::Mode)
BD_REGISTER_TYPE(DrawEggPanel)

void Reflect(engine::EnumBuilder<DrawEggPanel::Mode>& e) {
    e.Value("Draw_1", DrawEggPanel::Mode::Draw_1).Value("Draw_10", DrawEggPanel::Mode::Draw_10);
}

void DrawEggPanel::Reflect(engine::TypeBuilder<DrawEggPanel>& type) {
    using P = DrawEggPanel;
    type.Base<engine::Component>()
        .Field("m_BtnList", &P::m_BtnList)
        .Field("m_BtnTarvoFreeDraw", &P::m_BtnTarvoFreeDraw)
        .Field("m_SlotTemplate", &P::m_SlotTemplate)
        .Field("m_SlotPos", &P::m_SlotPos)
        .Field("m_ProgressText", &P::m_ProgressText)
        .Field("m_ProgressBar", &P::m_ProgressBar)
        .Field("m_LimitText", &P::m_LimitText)
        .Field("m_BonusText", &P::m_BonusText)
        .Field("m_LeftModelInfo", &P::m_LeftModelInfo)
        .Field("m_RightModelInfo", &P::m_RightModelInfo)
        .Field("m_LeftModel", &P::m_LeftModel)
        .Field("m_RightModel", &P::m_RightModel)
        .Field("m_CardGetEffect", &P::m_CardGetEffect)
        .Field("m_ItemPos", &P::m_ItemPos)
        .Method("Draw1", &P::Draw1)
        .Method("Draw10", &P::Draw10)
        .Method("OnBtnTarvoFreeDraw", &P::OnBtnTarvoFreeDraw)
        .Method("PopupDrawEggList", &P::PopupDrawEggList)
        .Method("OnChanceBtnPress", &P::OnChanceBtnPress);
}

namespace {

constexpr const char* kReason = "DrawEgg";

void ForceTopBar() {
    if (UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance()) bar->ForceUIUpdate();
}

void Confirm(const std::string& text) {
    if (PopupPanel* hub = PopupPanel::Instance()) hub->Confirm(text);
}

// Egg prizes pass true for triggerEvent; the every-ten bonus and the featured shard pass false.
void Grant(const ResourceData& data, bool triggerEvent) {
    OfflineManager::Instance()->AddResourceData(&data, engine::Text(std::string(kReason)), triggerEvent);
}

void SetText(const engine::Ref<engine::UIText>& text, const std::string& value) {
    if (engine::UIText* t = text.Get()) t->SetText(value);
}

// A weight of the mode that takes part: above 0.
int32_t Weight(const EggPoolGroupData& group, DrawEggPanel::Mode mode) {
    return mode == DrawEggPanel::Mode::Draw_1 ? group.Probability1 : group.Probability10;
}

// A prize's weight: a negative one counts as 0.
int32_t Weight(const EggPoolData& prize) { return std::max(0, prize.Probability); }

// [0, total), 0 when total is 0.
int32_t Roll(int32_t total) { return total > 0 ? engine::Random::Range(0, total) : 0; }

}  // namespace

void DrawEggPanel::OnCreated() {
    m_ExtraResourceDataGainList.clear();
    m_ExtraBonusGiftCount = 0;
}

// Builds the bonus slot and fills the screen. The slot has to be stored in m_InstSlot before
// UpdateResourceData runs, or the first bonus would not be shown in it.
void DrawEggPanel::OnStarted() {
    if (engine::GameObject* list = m_BtnList.Get()) list->SetActive(false);
    if (UIInvItemSlot* slotTemplate = m_SlotTemplate.Get()) {
        auto* slot = engine::Instantiate(slotTemplate, m_SlotPos.Get());
        // The copy takes over the template's own scale, whatever parent it was placed under.
        slot->transform()->SetLocalScale(slotTemplate->transform()->localScale());
        slot->gameObject()->SetActive(true);
        if (engine::UIText* name = slot->m_ItemName.Get()) name->gameObject()->SetActive(false);
        m_InstSlot = engine::Ref<UIInvItemSlot>(slot);
    }
    m_ReqGoldcoin1 = DEFAULT_REQ_GOLDCOIN_1;
    m_ReqGoldcoin10 = DEFAULT_REQ_GOLDCOIN_10;
    UpdateResourceData();
    // A viewer without a character is switched off; a character without a viewer is skipped.
    const std::pair<CharInfo*, UICharModelRTLoader*> viewers[] = {{m_LeftModelInfo.Get(), m_LeftModel.Get()},
                                                                   {m_RightModelInfo.Get(), m_RightModel.Get()}};
    for (const auto& [info, viewer] : viewers) {
        if (!viewer) continue;
        if (info)
            viewer->SetCharInfo(info, MODEL_SCALE);
        else
            viewer->gameObject()->SetActive(false);
    }
    // Set last, so that OnEnabled does nothing until the screen is built.
    m_Inited = true;
}

void DrawEggPanel::OnEnabled() {
    if (!m_Inited) return;
    ForceTopBar();
    UpdateTarvoFreeDrawBtn();
}

void DrawEggPanel::OnDisabled() { ForceTopBar(); }

void DrawEggPanel::OnAppPause(bool paused) {
    // Whether a video can be shown may have changed while the app was paused, so the button is
    // checked again on return.
    if (!paused) UpdateTarvoFreeDrawBtn();
}

void DrawEggPanel::Draw1() { PaidDraw(Mode::Draw_1); }
void DrawEggPanel::Draw10() { PaidDraw(Mode::Draw_10); }

// Both refusals come before the first change, so a refused draw leaves achievement, goldcoins and
// counters as they were. The charge precedes StartDraw, which means the price is already off when
// StartDraw refreshes and then pauses the top bar.
void DrawEggPanel::PaidDraw(Mode mode) {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    const bool ten = mode == Mode::Draw_10;
    const int32_t cost = ten ? m_ReqGoldcoin10 : m_ReqGoldcoin1;
    const int32_t eggs = ten ? 10 : 1;
    if (inv->goldcoin < cost) return;
    // The eggs are accepted or refused as a whole: with 5 left today a ten-draw is refused, while
    // five single draws still pass.
    if (inv->dailyDrawCount + eggs > GameConfig::DAILY_DRAW_LIMIT) {
        Confirm(TextResLang::get(TextResGroupEnum::Popup, 81));
        return;
    }
    // StartDraw does not touch the achievement, so each caller reports its own eggs; the free draw
    // does the same in OnTarvoFreeDrawReward.
    OfflineManager::Instance()->UpdateAchievement(AchievementTypeEnum::DrawEgg, eggs);
    inv->removeQuantityResource(QuantityResourceEnum::GOLDCOIN, cost, engine::Text(std::string(ten ? "DrawEgg10" : "DrawEgg1")));
    StartDraw(mode);
    TrakPluginHelper::moneyflow(TrakPluginHelper::ActionType::Reduce, cost, TrakPluginHelper::MoneyType::Goldcoin,
                                ten ? TrakPluginHelper::Reason::DrawEgg10 : TrakPluginHelper::Reason::DrawEgg1,
                                inv->kingLevel, engine::Text());
}

void DrawEggPanel::StartDraw(Mode mode) {
    const OfflineList<EggPoolGroupData> groups = OfflineResourceLoader::GetEggPoolGroupDataList();
    const OfflineList<EggPoolData> prizes = OfflineResourceLoader::GetEggPoolDataList();
    // Static, so the empty tables keep one address for the whole run, which the once-per-table
    // warning relies on. A draw over them still counts its eggs but wins nothing.
    static const OfflineRows<EggPoolGroupData> noGroups;  // a table that could not be read draws from none
    static const OfflineRows<EggPoolData> noPrizes;
    StartDraw(mode, groups ? *groups : noGroups, prizes ? *prizes : noPrizes);
}

void DrawEggPanel::StartDraw(Mode mode, const OfflineRows<EggPoolGroupData>& groups, const OfflineRows<EggPoolData>& prizes) {
    // 1. The top bar shows the state before the draw until the presentation ends.
    if (UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance()) {
        bar->ForceUIUpdate();
        bar->PauseUIUpdate(TOP_BAR_PAUSE);
    }
    WarnNegativeWeights(groups, prizes);
    // 2-3. The groups of the mode and their prizes, in file order.
    std::vector<const EggPoolGroupData*> selected;
    // The sum of the selected weights is the range of the group roll, so it must cover exactly the
    // groups in selected.
    int32_t total = 0;
    for (const auto& group : groups)
        if (group && Weight(*group, mode) > 0) {
            selected.push_back(group.get());
            total += Weight(*group, mode);
        }
    // Points at the shared pointers inside prizes, so the table must not change during the draw. A
    // winner is copied into the result list as a shared pointer and no longer depends on the
    // table.
    std::vector<const std::shared_ptr<EggPoolData>*> candidates;
    for (const auto& prize : prizes)
        if (prize && std::any_of(selected.begin(), selected.end(), [&](const EggPoolGroupData* g) { return g->Id == prize->GroupId; }))
            candidates.push_back(&prize);
    const int32_t eggs = mode == Mode::Draw_10 ? 10 : 1;
    // 4. Reseed from the local now.
    engine::Random::InitState(static_cast<int32_t>(static_cast<uint32_t>(engine::DateTime::Now().Ticks() & 0xFFFFFFFFu)));
    // 5-6. Every egg rolls, also the forced one.
    m_DrawedEggPoolDataList.clear();
    // Remembers that the high group was reached, whether or not the egg then won a prize from it.
    bool highDrawn = false;
    for (int32_t i = 0; i < eggs; ++i) {
        int32_t r = Roll(total);
        int32_t groupId = 0;
        // Index 9 is the tenth egg, so a single draw never gets here. The forced group still needs
        // candidates: if group 5 has no weight for this mode, its prizes were left out above and
        // the egg wins nothing.
        if (i == 9 && !highDrawn) {
            groupId = HIGH_LEVEL_GROUP_NUM;
        } else {
            for (const EggPoolGroupData* group : selected) {
                // Walks the weights until the roll falls below 0. With weights 70 and 30, a roll
                // of 75 goes to 5 and then to -25, so the second group is taken; a roll of 69 goes
                // to -1 and takes the first.
                r -= Weight(*group, mode);
                if (r < 0) {
                    groupId = group->Id;
                    break;
                }
            }
        }
        if (groupId == HIGH_LEVEL_GROUP_NUM) highDrawn = true;
        // Prizes are weighed within the chosen group alone, so their weights need not add up to
        // the same sum from group to group.
        int32_t weights = 0;
        for (const auto* prize : candidates)
            if ((*prize)->GroupId == groupId) weights += Weight(**prize);
        // With no weight in the group the roll is 0 and subtracting zeros never brings it below 0,
        // so nothing is granted. For the same reason a prize of weight 0 cannot win.
        int32_t q = Roll(weights);
        for (const auto* prize : candidates) {
            if ((*prize)->GroupId != groupId) continue;
            q -= Weight(**prize);
            if (q < 0) {
                Grant(**prize, true);
                m_DrawedEggPoolDataList.push_back(*prize);
                break;
            }
        }
        // Counted inside the loop, so a bonus can fall in the middle of a ten-draw: starting at 7,
        // the third egg reaches 10 and grants it, and the other seven bring the count back to 7.
        CountEgg();
    }
    // 7. The guaranteed egg may appear anywhere.
    ShuffleResultList();
    // 8. The featured shard of a ten-draw.
    if (mode == Mode::Draw_10) {
        CharInfo* featured = m_LeftModelInfo.Get();
        InvItemInfo* shard = featured ? featured->shardItem.Get() : nullptr;
        // The shard needs a profile, a left featured character and its shard item; if one is
        // missing the ten-draw goes on without it.
        if (Inventory* inv = Inventory::mainInstance(); inv && shard) {
            inv->SetIntFlag(IntFlagEnum::DrawEgg10CountSpecial, inv->GetIntFlag(IntFlagEnum::DrawEgg10CountSpecial) + 1);
            auto entry = std::make_shared<ResourceData>();
            entry->ResourceType = std::string("item");
            entry->ItemOrCharInfoId = shard->itemId;
            entry->Qty = 1;
            m_ExtraResourceDataGainList.push_back(entry);
            Grant(*entry, false);
            UpdateResourceData();
            // Must rise together with the entry added to the gain list, since ShowBonusSummary
            // subtracts this count from the list's size.
            ++m_ExtraBonusGiftCount;
        }
    }
    // 9-11.
    OpenPresentation(false);
    UpdateDisplay();
    FlurryPluginHelper::LogEvent(FlurryEventEnum::ChannelDrawEgg, FlurryEventParaEnum::Count,
                                 CompositeFormat::Format("{0};ChannelId:{1}", eggs, GameConfig::GetChannelId()));
}

void DrawEggPanel::WarnNegativeWeights(const OfflineRows<EggPoolGroupData>& groups, const OfflineRows<EggPoolData>& prizes) {
    // Tables are told apart by address. The insert is reached only for a negative weight and
    // succeeds just the first time, which keeps repeated draws from repeating the warning.
    const auto warn = [this](const void* table, bool negative, const char* what) {
        if (negative && m_WarnedTables.insert(table).second)
            engine::Log::Warning(std::string("egg draw: ") + what + " holds a negative weight, counted as 0");
    };
    warn(&groups, std::any_of(groups.begin(), groups.end(), [](const auto& g) { return g && (g->Probability1 < 0 || g->Probability10 < 0); }),
         "the group table");
    warn(&prizes, std::any_of(prizes.begin(), prizes.end(), [](const auto& p) { return p && p->Probability < 0; }), "the prize table");
}

void DrawEggPanel::CountEgg() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    ++inv->dailyDrawCount;
    ++inv->drawEggFixDrawCount;
    inv->IsDirty(true);
    if (inv->drawEggFixDrawCount >= FIX_DRAW_COUNT) GrantFixBonus();
}

// Pays out one bonus and moves on to the next. The flag must rise before UpdateResourceData, which
// reads it to choose the next record: with the flag at 0 and character 1014 showing, 1014 is
// granted, the flag becomes 1 and 1017 takes its place.
void DrawEggPanel::GrantFixBonus() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    // Subtracts instead of resetting, so eggs above ten carry over: 12 leaves 2.
    inv->drawEggFixDrawCount -= FIX_DRAW_COUNT;
    inv->SetIntFlag(IntFlagEnum::DrawEgg10Count, inv->GetIntFlag(IntFlagEnum::DrawEgg10Count) + 1);
    inv->IsDirty(true);
    if (!m_ExtraResourceData) m_ExtraResourceData = GetExtraResourceData();
    // A second owner of the record: UpdateResourceData below replaces m_ExtraResourceData, while
    // the gain list still needs the old one.
    const std::shared_ptr<ResourceData> bonus = m_ExtraResourceData;
    m_ExtraResourceDataGainList.push_back(bonus);
    Grant(*bonus, false);
    UpdateResourceData();  // the next bonus shows at once
}

// Grants a fixed list with no rolls, then shares the bonus, shuffle and presentation steps with
// StartDraw. It reads the tutorial flag but does not set it.
void DrawEggPanel::DrawNewbieEgg(const std::vector<std::shared_ptr<EggPoolData>>& list) {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    const size_t flag = size_t(Inventory::TutorLesson::DRAW_EGG_TUTOR);
    // A flag list too short to hold this lesson counts as lesson not done.
    if (flag < inv->tutorFlags.size() && inv->tutorFlags[flag] != 0) return;
    if (UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance()) {
        bar->ForceUIUpdate();
        bar->PauseUIUpdate(TOP_BAR_PAUSE);
    }
    m_DrawedEggPoolDataList.clear();
    for (const auto& entry : list) {
        if (!entry) continue;
        Grant(*entry, true);
        m_DrawedEggPoolDataList.push_back(entry);
        ++inv->dailyDrawCount;
        ++inv->drawEggFixDrawCount;
    }
    inv->IsDirty(true);
    // Checked once after the loop, unlike CountEgg, so one call grants at most one bonus.
    if (inv->drawEggFixDrawCount >= FIX_DRAW_COUNT) GrantFixBonus();
    ShuffleResultList();
    OpenPresentation(true);
    UpdateDisplay();
}

// Hands the results to the effect panel together with callbacks for drawing again, for the two
// prices and for closing. The callbacks test the Ref because the panel can outlive this screen.
// Without a hub nothing is shown, but the grants stand and the gain list waits for a later close.
void DrawEggPanel::OpenPresentation(bool newbie) {
    PopupPanel* hub = PopupPanel::Instance();
    if (!hub) return;
    engine::Ref<DrawEggPanel> self(this);
    // Both branches are wrapped in a Delegate because two lambdas have different types and could
    // not share one conditional. The newbie close reveals characters but shows no summary text.
    auto close = newbie ? engine::Delegate<void()>([self] {
        if (!self) return;
        for (const auto& entry : self->m_ExtraResourceDataGainList)
            if (entry && entry->IsType("char")) self->PlayCardReveal(*entry);
        self->m_ExtraResourceDataGainList.clear();
    })
                        : engine::Delegate<void()>([self] {
                              if (self) self->ShowBonusSummary();
                          });
    hub->PopupDrawEggEffectPanel(
        m_DrawedEggPoolDataList, [self] { if (self) self->Draw1(); }, [self] { if (self) self->Draw10(); },
        [self] { return self ? self->GetDraw1RequireGoldcoin() : 0; },
        [self] { return self ? self->GetDraw10RequireGoldcoin() : 0; }, close);
}

void DrawEggPanel::ShowBonusSummary() {
    if (m_ExtraResourceDataGainList.empty()) return;
    // Shards are taken out to count the every-ten bonuses: two chained ten-draws with a shard each
    // leave 4 entries and a gift count of 2, so the text speaks of 20 eggs.
    const int32_t tens = int32_t(m_ExtraResourceDataGainList.size()) - m_ExtraBonusGiftCount;
    std::string message = CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Popup, 15), FIX_DRAW_COUNT * tens);
    const std::string line = TextResLang::get(TextResGroupEnum::Popup, 31);
    for (const auto& entry : m_ExtraResourceDataGainList) {
        if (!entry) continue;
        message += "\n" + CompositeFormat::Format(line, entry->GetDisplayName(), entry->Qty);
        if (entry->IsType("char")) PlayCardReveal(*entry);
    }
    // List and counter are cleared together; clearing one alone would make the next summary's
    // count wrong.
    m_ExtraResourceDataGainList.clear();
    m_ExtraBonusGiftCount = 0;
    Confirm(message);
}

void DrawEggPanel::PlayCardReveal(const ResourceData& entry) {
    UICardGetEffectPanel* reveal = m_CardGetEffect.Get();
    Inventory* inv = Inventory::mainInstance();
    if (!reveal || !inv) return;
    // The reveal plays the profile's own record of the character, so it depends on the grant
    // having been made before; without a record it is skipped.
    if (auto attrib = inv->getCharAttrib(entry.ItemOrCharInfoId)) reveal->PlayGetCharAttribAnimation(attrib);
}

// Swaps each position with a random one from itself to the end. The upper bound is exclusive, so
// with 10 entries position 8 can pick 8 or 9, and position 9 stays. An empty list is left alone.
void DrawEggPanel::ShuffleResultList() {
    auto& list = m_DrawedEggPoolDataList;
    const int count = int(list.size());
    for (int i = 0; i < count; ++i) std::swap(list[size_t(i)], list[size_t(engine::Random::Range(i, count))]);
}

void DrawEggPanel::OnBtnTarvoFreeDraw() {
    engine::Ref<DrawEggPanel> self(this);
    // The draw hangs on the callback, not on the press; the button is refreshed right after the
    // request and again when the reward arrives.
    MobManager::Instance()->Mob()->showVideoAd(MobBase::ShowPlace::DrawEggVideoFreeDraw, [self] {
        if (self) self->OnTarvoFreeDrawReward();
    });
    UpdateTarvoFreeDrawBtn();
}

void DrawEggPanel::OnTarvoFreeDrawReward() {
    UpdateTarvoFreeDrawBtn();
    OfflineManager::Instance()->UpdateAchievement(AchievementTypeEnum::DrawEgg, 1);
    StartDraw(Mode::Draw_1);
}

void DrawEggPanel::UpdateTarvoFreeDrawBtn() {
    if (engine::GameObject* button = m_BtnTarvoFreeDraw.Get())
        button->SetActive(MobManager::Instance()->Mob()->canShowVideoAd(MobBase::ShowPlace::DrawEggVideoFreeDraw));
}

// Builds the record from the number of bonuses granted so far. Without a profile the count is 0,
// which gives the first bonus, so the result is never null.
std::shared_ptr<ResourceData> DrawEggPanel::GetExtraResourceData() const {
    const Inventory* inv = Inventory::mainInstance();
    return DrawEggBonusSequence::Get(inv ? inv->GetIntFlag(IntFlagEnum::DrawEgg10Count) : 0);
}

// Recomputes the next bonus and redraws what depends on it. Call it after the bonus flag changes,
// or the slot and progress text would go on naming the bonus already granted.
void DrawEggPanel::UpdateResourceData() {
    m_ExtraResourceData = GetExtraResourceData();
    if (UIInvItemSlot* slot = m_InstSlot.Get()) slot->SetItemInfo(m_ExtraResourceData, false);
    if (CharInfo* featured = m_LeftModelInfo.Get())
        SetText(m_BonusText, CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, 55), featured->DisplayName()));
    else
        SetText(m_BonusText, TextResLang::get(TextResGroupEnum::Extra, 54));
    UpdateDisplay();
}

void DrawEggPanel::UpdateDisplay() {
    const Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    const std::shared_ptr<ResourceData> bonus = m_ExtraResourceData ? m_ExtraResourceData : GetExtraResourceData();
    // At least 1 egg is shown as missing: a count of 7 gives 3, and a count of 10 or more still
    // gives 1.
    SetText(m_ProgressText, CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, 8),
                                                    std::max(1, FIX_DRAW_COUNT - inv->drawEggFixDrawCount),
                                                    bonus->GetDisplayName(), bonus->Qty));
    if (engine::Image* bar = m_ProgressBar.Get()) bar->SetFillAmount(float(inv->drawEggFixDrawCount) / float(FIX_DRAW_COUNT));
    // Free and newbie draws can take the count past the limit, so the remainder is held at 0.
    SetText(m_LimitText, CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, 82),
                                                 std::max(0, GameConfig::DAILY_DRAW_LIMIT - inv->dailyDrawCount),
                                                 GameConfig::DAILY_DRAW_LIMIT));
}

void DrawEggPanel::PopupDrawEggList() {
    if (PopupPanel* hub = PopupPanel::Instance()) hub->PopupDrawEggListPanel();
}

void DrawEggPanel::OnChanceBtnPress() { Confirm(TextResLang::get(TextResGroupEnum::Popup, 96)); }

// Switches the panel on when the next bonus is the item 4095, that is from the fourth bonus
// onward. It never switches it off, so the caller has to start with it hidden.
void DrawEggPanel::CheckDisplayJpAdbPanel(engine::GameObject* panel) const {
    const std::shared_ptr<ResourceData> bonus = GetExtraResourceData();
    if (panel && bonus->IsType("item") && bonus->ItemOrCharInfoId == 4095) panel->SetActive(true);
}
