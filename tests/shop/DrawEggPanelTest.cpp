// The egg draw on a real profile and hub, with scripted rolls: the paid
// draws' goldcoin and daily-limit checks, the two weighted walks in file
// order with a roll for every egg, the forced high-group egg of a ten-draw,
// eggs that win nothing but still count, the every-ten bonus sequence, the
// featured shard of ten-draws only, and the bonus summary of chained draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/core/random/Random.h"
#include "engine/core/random/RandomScript.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/services/advert/MobManager.h"
#include "shop/draws/DrawEggPanel.h"
#include "shop/popups/DrawEggEffectPanel.h"
#include "tests/shop/ShopFixture.h"

namespace shop_test {

// An advert front whose video is available on demand and whose reward the
// test hands out.
class VideoAdverts : public MobBase {
    BD_REFLECT_OBJECT(VideoAdverts)
public:
    bool available = true;
    std::vector<ShowPlace> asked;  // canShowVideoAd's places
    RewardCallback reward;         // the last video's reward
    bool canShowVideoAd(ShowPlace place) override {
        asked.push_back(place);
        return available;
    }
    void showVideoAd(ShowPlace, RewardCallback onReward, DisplayUpdateCallback) override { reward = std::move(onReward); }
};

namespace {

using Mode = DrawEggPanel::Mode;

class DrawEggPanelTest : public ShopFixture {
protected:
    std::vector<PopupBase*> MoreTemplates() override {
        return {Popups::Template<DrawEggEffectPanel>("DrawEggEffectPanel")};
    }
    void SetUp() override {
        ShopFixture::SetUp();
        m_Inv->intFlagArray.assign(14, 0);
        m_Inv->tutorFlags.assign(Inventory::TUTOR_LESSON_COUNT, 0);
        for (int32_t id : {1014, 1017, 1026}) Char(id);
        Item(4095, InvItemClass::CHAR_SHARD, 999);
        m_Bar = Popups::TopBar();
        engine::GameObject* go = Rect("DrawEggPanel");
        m_Panel = go->AddComponent<DrawEggPanel>();
        Frame();
        m_Script = std::make_shared<engine::RandomScript>();
        engine::Random::SetSource(m_Script);
    }
    void TearDown() override {
        engine::Random::SetSource(nullptr);
        ShopFixture::TearDown();
    }

    void Group(int32_t id, int32_t w1, int32_t w10) {
        auto g = std::make_shared<EggPoolGroupData>();
        g->Id = id;
        g->Probability1 = w1;
        g->Probability10 = w10;
        m_Groups.push_back(g);
    }
    // A prize of `cash` equal to its id, so grants add up to known sums.
    void Prize(int32_t id, int32_t group, int32_t weight) {
        auto p = std::make_shared<EggPoolData>();
        p->Id = id;
        p->GroupId = group;
        p->Probability = weight;
        p->ResourceType = std::string("cash");
        p->Qty = id;
        m_Prizes.push_back(p);
    }
    // Queues the two rolls of one egg.
    void Egg(int group, int prize) { m_Script->Then(group).Then(prize); }

    std::vector<int32_t> Won() const {
        std::vector<int32_t> ids;
        for (const auto& p : m_Panel->m_DrawedEggPoolDataList) ids.push_back(p->Id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<std::string> Gained() const {
        std::vector<std::string> out;
        for (const auto& e : m_Panel->m_ExtraResourceDataGainList)
            out.push_back(e->ResourceType.value_or("?") + " " + std::to_string(e->ItemOrCharInfoId) + " x" + std::to_string(e->Qty));
        return out;
    }
    void Draw(Mode mode) { m_Panel->StartDraw(mode, m_Groups, m_Prizes); }
    DrawEggEffectPanel* Presentation() const { return m_Hub->GetDrawEggEffectPanel(); }

    OfflineRows<EggPoolGroupData> m_Groups;
    OfflineRows<EggPoolData> m_Prizes;
    DrawEggPanel* m_Panel = nullptr;
    popups_test::RecordingTopBar* m_Bar = nullptr;
    std::shared_ptr<engine::RandomScript> m_Script;
};

// The walks subtract in file order; egg 9 of a ten-draw is forced to group
// 5 only when no earlier egg was of it, and still takes its group roll.
TEST_F(DrawEggPanelTest, WalksInFileOrderAndForcesTheHighGroupOnTheTenthEgg) {
    Group(1, 10, 10);
    Group(5, 0, 10);
    Prize(11, 1, 30);
    Prize(12, 1, 70);
    Prize(51, 5, 1);
    struct Case {
        const char* name;
        int earlyHigh;  // the egg index rolled into group 5 before the tenth, or -1
        std::vector<int32_t> won;
    } cases[] = {
        {"no high egg before: the tenth is forced", -1, {11, 11, 11, 11, 11, 11, 11, 11, 12, 51}},
        {"a high egg at 3: the tenth rolls normally", 3, {11, 11, 11, 11, 11, 11, 11, 12, 12, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Script = std::make_shared<engine::RandomScript>();
        engine::Random::SetSource(m_Script);
        for (int i = 0; i < 10; ++i) {
            if (i == c.earlyHigh) Egg(15, 0);       // 15 - 10 >= 0, 5 - 10 < 0: group 5
            else if (i == 8 || (i == 9 && c.earlyHigh >= 0)) Egg(9, 30);  // group 1; 30 - 30 = 0, then below 0 at 12
            else if (i == 9) Egg(9, 0);           // a group-1 roll, but forced: the group-5 prize
            else Egg(0, 29);                      // group 1, prize 11
        }
        const int32_t cash = m_Inv->cash;
        Draw(Mode::Draw_10);
        EXPECT_EQ(Won(), c.won);
        int32_t sum = 0;
        for (int32_t id : c.won) sum += id;
        EXPECT_EQ(m_Inv->cash - cash, sum);
        EXPECT_EQ(m_Script->Remaining(), 0u) << "every egg takes both rolls";
        Presentation()->gameObject()->SetActive(false);
    }
}

// Eggs that reach no prize win nothing and still count; T = 0 or a forced
// group without ten-draw weight included.
TEST_F(DrawEggPanelTest, EggsWithoutAPrizeStillCount) {
    struct Case {
        const char* name;
        std::vector<std::array<int32_t, 3>> groups;  // id, weight 1, weight 10
        Mode mode;
        size_t won;
    } cases[] = {
        {"no group weighs for the mode", {{1, 0, 0}, {5, 0, 0}}, Mode::Draw_10, 0},
        {"group 5 has no ten-draw weight: the forced egg wins nothing", {{1, 10, 10}, {5, 10, 0}}, Mode::Draw_10, 9},
        {"the group's prizes weigh 0", {{3, 10, 10}}, Mode::Draw_1, 0},
    };
    Prize(11, 1, 5);
    Prize(51, 5, 5);
    Prize(31, 3, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Groups.clear();
        for (const auto& g : c.groups) Group(g[0], g[1], g[2]);
        const int32_t daily = m_Inv->dailyDrawCount;
        const int32_t fix = m_Inv->drawEggFixDrawCount;
        const int32_t eggs = c.mode == Mode::Draw_10 ? 10 : 1;
        Draw(c.mode);
        EXPECT_EQ(m_Panel->m_DrawedEggPoolDataList.size(), c.won);
        EXPECT_EQ(m_Inv->dailyDrawCount, daily + eggs);
        EXPECT_EQ((m_Inv->drawEggFixDrawCount - fix + 10) % 10, eggs % 10);
        if (DrawEggEffectPanel* shown = Presentation()) shown->gameObject()->SetActive(false);
    }
}

// Goldcoins first, then the daily limit; the free draw after a video skips both.
TEST_F(DrawEggPanelTest, PaidDrawsCheckGoldcoinsThenTheDailyLimit) {
    Group(1, 10, 10);
    Prize(11, 1, 1);
    const std::string limit = TextResLang::get(TextResGroupEnum::Popup, 81);
    struct Case {
        int32_t daily, goldcoin;
        Mode mode;
        bool drawn;
        bool limitShown;
    } cases[] = {
        {91, 500, Mode::Draw_1, true, false},  {91, 500, Mode::Draw_10, false, true},
        {99, 500, Mode::Draw_1, true, false},  {100, 500, Mode::Draw_1, false, true},
        {100, 500, Mode::Draw_10, false, true}, {0, 19, Mode::Draw_1, false, false},
        {100, 19, Mode::Draw_1, false, false},  {0, 180, Mode::Draw_10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.daily) + " drawn today, " + std::to_string(c.goldcoin) + " goldcoins");
        CloseConfirm();
        if (DrawEggEffectPanel* shown = Presentation()) shown->gameObject()->SetActive(false);
        m_Inv->dailyDrawCount = c.daily;
        m_Inv->goldcoin = c.goldcoin;
        const int32_t eggs = c.mode == Mode::Draw_10 ? 10 : 1;
        const int32_t cost = c.mode == Mode::Draw_10 ? 180 : 20;
        // The shipped tables are not these; the draw itself is covered above.
        if (c.mode == Mode::Draw_10) m_Panel->Draw10(); else m_Panel->Draw1();
        EXPECT_EQ(m_Inv->dailyDrawCount, c.drawn ? c.daily + eggs : c.daily);
        EXPECT_EQ(m_Inv->goldcoin, c.drawn ? c.goldcoin - cost : c.goldcoin);
        EXPECT_EQ(Confirmed() == limit, c.limitShown);
    }
    m_Inv->dailyDrawCount = 100;
    m_Inv->goldcoin = 0;
    m_Panel->OnTarvoFreeDrawReward();
    EXPECT_EQ(m_Inv->dailyDrawCount, 101) << "the free draw passes the limit";
    EXPECT_EQ(m_Inv->goldcoin, 0);
}

// One bonus per ten counted eggs, in the sequence, the shown one moving on
// at once; the featured shard only on ten-draws; the summary counts ten per
// every-ten bonus and leaves the shards out.
TEST_F(DrawEggPanelTest, EveryTenBonusesFeaturedShardsAndTheirSummary) {
    Group(1, 10, 10);
    Prize(11, 1, 1);
    for (int32_t start : {0, 4, 9}) {
        SCOPED_TRACE("every-ten counter at " + std::to_string(start));
        m_Inv->drawEggFixDrawCount = start;
        const int32_t granted = m_Inv->GetIntFlag(IntFlagEnum::DrawEgg10Count);
        Draw(Mode::Draw_10);
        Presentation()->gameObject()->SetActive(false);
        EXPECT_EQ(m_Inv->drawEggFixDrawCount, start);
        EXPECT_EQ(m_Inv->GetIntFlag(IntFlagEnum::DrawEgg10Count), granted + 1);
    }
    m_Inv->drawEggFixDrawCount = 9;
    Draw(Mode::Draw_1);
    Presentation()->gameObject()->SetActive(false);
    EXPECT_EQ(m_Inv->drawEggFixDrawCount, 0);
    EXPECT_EQ(Gained(), (std::vector<std::string>{"char 1014 x1", "char 1017 x1", "char 1026 x1", "item 4095 x3"}));
    EXPECT_EQ(m_Panel->m_ExtraResourceData->ItemOrCharInfoId, 4095) << "the next bonus is shown at once";
    EXPECT_NE(m_Inv->getCharAttrib(1017), nullptr);
    m_Panel->m_ExtraResourceDataGainList.clear();

    // Two ten-draws chained from the presentation, each with a featured shard.
    CharInfo* featured = Char(1026);
    InvItemInfo* shard = Item(4300, InvItemClass::CHAR_SHARD, 999);
    featured->shardItem = engine::Ref<InvItemInfo>(shard);
    m_Panel->m_LeftModelInfo = engine::Ref<CharInfo>(featured);
    Draw(Mode::Draw_1);
    Presentation()->gameObject()->SetActive(false);
    EXPECT_EQ(m_Inv->getItemQtyX(4300), 0) << "no shard on a single draw";
    m_Panel->m_ExtraResourceDataGainList.clear();
    Draw(Mode::Draw_10);
    Presentation()->gameObject()->SetActive(false);  // the draw-again path: no close handler
    Draw(Mode::Draw_10);
    EXPECT_EQ(m_Inv->getItemQtyX(4300), 2);
    EXPECT_EQ(m_Inv->GetIntFlag(IntFlagEnum::DrawEgg10CountSpecial), 2);
    EXPECT_EQ(Gained(), (std::vector<std::string>{"item 4095 x3", "item 4300 x1", "item 4095 x3", "item 4300 x1"}));
    Presentation()->Hide();
    const std::string summary = Confirmed();
    EXPECT_EQ(summary.substr(0, summary.find('\n')), CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Popup, 15), 20));
    EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 4);
    EXPECT_TRUE(m_Panel->m_ExtraResourceDataGainList.empty());
    EXPECT_EQ(m_Panel->m_ExtraBonusGiftCount, 0);
}

// The tutorial's fixed draw: once (flag 8), every entry granted and counted
// past the daily limit, one bonus check after all entries, nothing charged,
// and a close handler that announces nothing.
TEST_F(DrawEggPanelTest, NewbieDrawGrantsItsListOnce) {
    std::vector<std::shared_ptr<EggPoolData>> list;
    for (int32_t id : {21, 22, 23, 24, 25, 26, 27, 28, 29, 30}) {
        auto p = std::make_shared<EggPoolData>();
        p->Id = id;
        p->ResourceType = std::string("cash");
        p->Qty = id;
        list.push_back(p);
    }
    m_Inv->tutorFlags[size_t(Inventory::TutorLesson::DRAW_EGG_TUTOR)] = 1;
    m_Panel->DrawNewbieEgg(list);
    EXPECT_EQ(m_Inv->cash, 0) << "flag 8 set: nothing";
    m_Inv->tutorFlags[size_t(Inventory::TutorLesson::DRAW_EGG_TUTOR)] = 0;
    m_Inv->dailyDrawCount = 95;
    m_Inv->drawEggFixDrawCount = 3;
    m_Inv->goldcoin = 500;
    m_Panel->DrawNewbieEgg(list);
    EXPECT_EQ(m_Inv->cash, 255);
    EXPECT_EQ(m_Inv->goldcoin, 500);
    EXPECT_EQ(m_Inv->dailyDrawCount, 105);
    EXPECT_EQ(m_Inv->drawEggFixDrawCount, 3);
    EXPECT_EQ(Gained(), std::vector<std::string>{"char 1014 x1"});
    EXPECT_EQ(Won().size(), 10u);
    Presentation()->Hide();
    EXPECT_TRUE(m_Panel->m_ExtraResourceDataGainList.empty());
    EXPECT_EQ(Confirmed(), "") << "the tutorial's close handler shows no summary";
}

// A negative prize or group weight counts as 0, with one warning per table.
TEST_F(DrawEggPanelTest, NegativeWeightsCountAsZeroWithOneWarningPerTable) {
    Group(1, 10, 10);
    Group(2, -4, -4);
    Prize(11, 1, -5);
    Prize(12, 1, 10);
    engine::LogCapture log;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("draw " + std::to_string(round + 1));
        Egg(0, 7);  // 7 of the 10 the prizes weigh: the second prize
        Draw(Mode::Draw_1);
        EXPECT_EQ(Won(), std::vector<int32_t>{12});
        Presentation()->gameObject()->SetActive(false);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "negative"), 2) << "one for each table, once";
}

// The free draw: the button shows while a video can be shown at its place;
// the reward draws one egg, free, past the daily limit.
TEST_F(DrawEggPanelTest, FreeDrawAfterAVideo) {
    engine::GameObject* front = engine::GameObject::Create("MobManager");
    auto* adverts = front->AddComponent<VideoAdverts>();
    front->AddComponent<MobManager>();
    m_Panel->m_BtnTarvoFreeDraw = engine::Ref<engine::GameObject>(Rect("Free", m_Panel->gameObject()));
    adverts->available = false;
    m_Panel->UpdateTarvoFreeDrawBtn();
    EXPECT_FALSE(m_Panel->m_BtnTarvoFreeDraw->activeSelf());
    EXPECT_EQ(adverts->asked.back(), MobBase::ShowPlace::DrawEggVideoFreeDraw);
    adverts->available = true;
    m_Panel->OnBtnTarvoFreeDraw();
    EXPECT_TRUE(m_Panel->m_BtnTarvoFreeDraw->activeSelf());
    ASSERT_TRUE(adverts->reward);
    m_Inv->dailyDrawCount = GameConfig::DAILY_DRAW_LIMIT;
    m_Inv->goldcoin = 50;
    adverts->reward();
    EXPECT_EQ(m_Inv->dailyDrawCount, GameConfig::DAILY_DRAW_LIMIT + 1);
    EXPECT_EQ(m_Inv->goldcoin, 50);
    EXPECT_TRUE(m_Panel->m_ExtraResourceDataGainList.empty()) << "no featured shard on a single draw";
}

}  // namespace
}  // namespace shop_test

BD_REGISTER_TYPE(shop_test::VideoAdverts)
void shop_test::VideoAdverts::Reflect(engine::TypeBuilder<VideoAdverts>& type) { type.Base<MobBase>(); }
