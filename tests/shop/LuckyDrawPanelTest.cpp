// The lucky draw screen on a real profile, hub and server state, with
// scripted rolls: the free first draw and the priced later ones up to the
// daily limit, the buy-cash popup before the limit, the weighted walk and
// its empty ending, the critical double prize and the chance's growth, the
// disc's slots, the spin's stop and the rows' toggles.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/core/random/Random.h"
#include "engine/core/random/RandomScript.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "shop/draws/LuckyDrawSpin.h"
#include "shop/draws/UICashLuckyDrawPanel.h"
#include "tests/shop/ShopFixture.h"

namespace shop_test {
namespace {

struct Blocker : popups_test::PopupFixture {
    using PopupFixture::BlockerTemplate;
};

class LuckyDrawPanelTest : public ShopFixture {
protected:
    std::vector<PopupBase*> MoreTemplates() override { return {Blocker::BlockerTemplate()}; }
    void SetUp() override {
        ShopFixture::SetUp();
        m_Bar = Popups::TopBar();
        m_Script = std::make_shared<engine::RandomScript>();
        engine::Random::SetSource(m_Script);
        Rows({{1, 3, 100}});
        Prizes(1, {10, 30, 60});
    }
    void TearDown() override {
        engine::Random::SetSource(nullptr);
        ShopFixture::TearDown();
    }
    // Settings rows: group, daily limit, price.
    void Rows(const std::vector<std::array<int32_t, 3>>& rows) {
        m_Server->LuckyDrawDetail.emplace();
        for (const auto& r : rows) {
            auto row = std::make_shared<LuckyDrawDetailData>();
            row->ItemGroupId = r[0];
            row->MaxTryCount = r[1];
            row->CostPerDraw = r[2];
            m_Server->LuckyDrawDetail->push_back(row);
        }
    }
    // A group of cash prizes of 500, 501, ... with the given weights.
    void Prizes(int32_t group, const std::vector<int32_t>& weights) {
        if (!m_Server->LuckyDrawDataList) m_Server->LuckyDrawDataList.emplace();
        auto& list = (*m_Server->LuckyDrawDataList)[group];
        list.clear();
        for (size_t i = 0; i < weights.size(); ++i) {
            auto prize = std::make_shared<LuckyDrawItemData>();
            prize->GroupId = group;
            prize->Index = int32_t(i);
            prize->DrawProb = weights[i];
            prize->ResourceType = std::string("cash");
            prize->Qty = 500 + int32_t(i);
            list.push_back(prize);
        }
    }
    UICashLuckyDrawPanel* Screen() {
        engine::GameObject* go = Rect("LuckyDrawPanel");
        go->SetActive(false);
        auto* panel = go->AddComponent<UICashLuckyDrawPanel>();
        engine::GameObject* disk = Rect("Disk", go);
        panel->m_LuckyDrawDisk = engine::Ref<engine::Transform>(disk->transform());
        for (int i = 0; i < 8; ++i) {
            engine::GameObject* s = Rect("Slot" + std::to_string(i), disk);
            auto* slot = s->AddComponent<UICashLuckyDrawItemSlot>();
            slot->m_CashIcon = engine::Ref<engine::GameObject>(Rect("Cash", s));
            slot->m_DescText = engine::Ref<engine::UIText>(Text("Desc", s));
            panel->m_DrawItemSlot.emplace_back(slot);
        }
        engine::GameObject* button = Rect("Draw", go);
        button->AddComponent<engine::Image>();
        panel->m_DrawBtn = engine::Ref<engine::Button>(button->AddComponent<engine::Button>());
        panel->m_DrawButtonText = engine::Ref<engine::UIText>(Text("Price", go));
        panel->m_DrawButtonFreeIcon = engine::Ref<engine::GameObject>(Rect("Free", go));
        panel->m_DrawButtonCashIcon = engine::Ref<engine::GameObject>(Rect("CashIcon", go));
        panel->m_DrawCountText = engine::Ref<engine::UIText>(Text("Count", go));
        for (auto* pool : {&panel->m_LuckDrawPoolBtn, &panel->m_LuckDrawPool2Btn}) {
            engine::GameObject* t = Rect("Pool", go);
            t->AddComponent<engine::Image>();
            *pool = engine::Ref<engine::Toggle>(t->AddComponent<engine::Toggle>());
        }
        panel->m_LeftBtn = engine::Ref<engine::GameObject>(Rect("Left", go));
        panel->m_RightBtn = engine::Ref<engine::GameObject>(Rect("Right", go));
        go->SetActive(true);
        Frame();
        return panel;
    }
    // Steps frames until the draw has ended (at most 20 s of game time).
    void Finish(UICashLuckyDrawPanel* panel) {
        for (int i = 0; i < 1200 && panel->m_Drawing; ++i) Frame();
        EXPECT_FALSE(panel->m_Drawing);
    }
    popups_test::RecordingTopBar* m_Bar = nullptr;
    std::shared_ptr<engine::RandomScript> m_Script;
};

// Free first, then priced, up to the limit; too little cash opens the
// buy-cash popup before the limit is looked at.
TEST_F(LuckyDrawPanelTest, FreeFirstThenPricedUpToTheLimitAndBuyCashBeforeIt) {
    UICashLuckyDrawPanel* panel = Screen();
    m_Inv->cash = 200;
    EXPECT_TRUE(Active(panel->m_DrawButtonFreeIcon.Get()));
    struct Step {
        int32_t cashBefore, cashAfter, count;
        bool free;
    } steps[] = {{200, 200 + 500, 1, true}, {700, 700 - 100 + 500, 2, false}, {1100, 1100 - 100 + 500, 3, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE("draw " + std::to_string(s.count));
        EXPECT_EQ(m_Inv->cash, s.cashBefore);
        m_Script->Then(99).Then(0).Then(7);  // not critical, first prize, chance + 7
        panel->StartCashDraw();
        EXPECT_EQ(m_Inv->cash, s.cashAfter) << "charged and granted before the spin";
        EXPECT_EQ(m_Inv->luckyDrawCount, s.count);
        Finish(panel);
        CloseConfirm();
    }
    EXPECT_EQ(m_Inv->luckyDrawCriChance, 21);
    EXPECT_FALSE(panel->m_DrawBtn->interactable());
    EXPECT_EQ(panel->m_DrawCountText->text(), CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, 70), 0, 3));
    EXPECT_TRUE(Active(panel->m_DrawButtonCashIcon.Get()));
    const int32_t cash = m_Inv->cash;
    panel->StartCashDraw();
    EXPECT_FALSE(panel->m_Drawing) << "the fourth press does nothing";
    EXPECT_EQ(m_Inv->cash, cash);
    m_Inv->cash = 99;
    panel->StartCashDraw();
    EXPECT_TRUE(m_Hub->GetBuyPanel() && m_Hub->GetBuyPanel()->IsDisplay()) << "buy-cash popup before the limit";
    EXPECT_EQ(m_Inv->luckyDrawCount, 3);
}

// The walk subtracts in the group's order; the critical roll doubles the
// prize in two grants; the chance resets after 100 and grows by 5..10 capped.
TEST_F(LuckyDrawPanelTest, WalkCriticalAndChanceGrowth) {
    UICashLuckyDrawPanel* panel = Screen();
    struct Case {
        int32_t chance, critRoll, roll, growth;
        int32_t prize;  // Qty of the won prize
        bool critical;
        int32_t chanceAfter;
    } cases[] = {
        {0, 0, 39, 5, 501, false, 5},   {0, 0, 40, 10, 502, false, 10}, {0, 0, 9, 7, 500, false, 7},
        {100, 99, 0, 0, 500, true, 0},  {95, 95, 0, 5, 500, false, 100}, {95, 94, 0, 10, 500, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("chance " + std::to_string(c.chance) + ", roll " + std::to_string(c.roll));
        m_Inv->luckyDrawCount = 0;
        m_Inv->luckyDrawCriChance = c.chance;
        m_Inv->cash = 0;
        m_Script->Then(c.critRoll).Then(c.roll);
        if (c.chance < 100) m_Script->Then(c.growth);
        engine::LogCapture log;
        panel->StartCashDraw();
        EXPECT_TRUE(log.Contains("resultProb: " + std::to_string(c.roll)));
        EXPECT_EQ(m_Inv->cash, c.prize * (c.critical ? 2 : 1));
        EXPECT_EQ(m_Inv->luckyDrawCriChance, c.chanceAfter);
        Finish(panel);
        const std::vector<std::string> listed(c.critical ? 2 : 1, "cash 0 " + std::to_string(c.prize));
        EXPECT_EQ(Listed(), listed);
        CloseConfirm();
    }
}

// A row whose group is missing shows the first group but draws nothing; a
// zero total draws nothing too: nothing charged or counted.
TEST_F(LuckyDrawPanelTest, EmptyDrawsChargeAndCountNothing) {
    struct Case {
        const char* what;
        int32_t rowGroup;
        std::vector<int32_t> weights;
    } cases[] = {{"the row's group is missing", 9, {10, 30, 60}}, {"all weights 0", 1, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rows({{c.rowGroup, 3, 100}});
        Prizes(1, c.weights);
        UICashLuckyDrawPanel* panel = Screen();
        EXPECT_EQ(panel->m_DrawItemSlot[0]->m_DescText->text(), "x500") << "the first group is shown";
        m_Inv->luckyDrawCount = 1;
        m_Inv->cash = 1000;
        engine::LogCapture log;
        panel->StartCashDraw();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Lucky Draw Empty Item"), 1);
        EXPECT_FALSE(panel->m_Drawing);
        EXPECT_EQ(m_Inv->cash, 1000);
        EXPECT_EQ(m_Inv->luckyDrawCount, 1);
        EXPECT_FALSE(m_Hub->GetBlockInputPanel() && m_Hub->GetBlockInputPanel()->IsDisplay());
    }
}

// Three prizes around eight slots; one row hides the second toggle and the
// arrows, two rows show them and the arrows wrap.
TEST_F(LuckyDrawPanelTest, DiscSlotsAndRows) {
    UICashLuckyDrawPanel* panel = Screen();
    std::vector<std::string> shown;
    for (const auto& slot : panel->m_DrawItemSlot) shown.push_back(slot->m_DescText->text());
    EXPECT_EQ(shown, (std::vector<std::string>{"x500", "x501", "x502", "x500", "x501", "x502", "x500", "x501"}));
    EXPECT_EQ(panel->m_TotalProb, 100);
    EXPECT_FALSE(Active(panel->m_LuckDrawPool2Btn->gameObject()));
    EXPECT_FALSE(Active(panel->m_LeftBtn.Get()));
    Rows({{1, 3, 100}, {2, 5, 50}});
    Prizes(2, {1});
    panel->RebuildDrawItem();
    EXPECT_TRUE(Active(panel->m_LuckDrawPool2Btn->gameObject()));
    EXPECT_TRUE(Active(panel->m_RightBtn.Get()));
    panel->OnLeftBtnPress();
    EXPECT_EQ(panel->m_CurIndex, 1) << "from row 0 to the last";
    EXPECT_EQ(panel->m_DrawButtonText->text(), "50");
    EXPECT_EQ(panel->m_TotalProb, 1);
    panel->OnRightBtnPress();
    EXPECT_EQ(panel->m_CurIndex, 0);
}

// The featured character's shards: too few show the hint panel while draws
// remain and Popup 68 after; enough raise the unlock event, or the
// selection event once the character is owned.
TEST_F(LuckyDrawPanelTest, FeaturedShardsUnlockOrSelect) {
    CharInfo* featured = Char(1002);
    featured->initRare = 1;
    InvItemInfo* shard = Item(4300, InvItemClass::CHAR_SHARD, 999);
    featured->shardItem = engine::Ref<InvItemInfo>(shard);
    (*m_Server->LuckyDrawDetail)[0]->DemoCharInfoId = 1002;
    UICashLuckyDrawPanel* panel = Screen();
    panel->m_OnlyFoolWillUseThisPanel = engine::Ref<engine::GameObject>(Rect("Hint", panel->gameObject()));
    panel->m_OnlyFoolWillUseThisPanel->SetActive(false);
    panel->m_ShardText = engine::Ref<engine::UIText>(Text("Shards", panel->gameObject()));
    std::vector<std::string> events;
    panel->unlockCharEvent.Add([&](int32_t id) { events.push_back("unlock " + std::to_string(id)); });
    panel->selectedChangedEvent.Add([&](int32_t id) { events.push_back("select " + std::to_string(id)); });
    m_Inv->addInvItemQty(shard, 9);
    panel->ReloadDisplay();
    EXPECT_EQ(panel->m_ShardText->text(), "9/10");
    panel->MergeTargetChar();
    EXPECT_TRUE(panel->m_OnlyFoolWillUseThisPanel->activeSelf()) << "draws remain: the hint";
    m_Inv->luckyDrawCount = 3;
    panel->MergeTargetChar();
    EXPECT_EQ(Confirmed(), TextResLang::get(TextResGroupEnum::Popup, 68));
    m_Inv->addInvItemQty(shard, 1);
    panel->MergeTargetChar();
    m_Inv->addCharAttrib(featured, 1, 0, 1, false);
    m_Inv->addInvItemQty(shard, 20);
    panel->MergeTargetChar();
    EXPECT_EQ(events, (std::vector<std::string>{"unlock 1002", "select 1002"}));
}

// The stop angle is 45 x (8 - target); the disc rests at its minus, after
// the six fast turns, whatever the frame times.
TEST(LuckyDrawSpinTest, StopsAtTheTargetSlot) {
    struct Case {
        int32_t target;
        float dt;
        float rest;
    } cases[] = {{2, 1.0f / 60, -270}, {0, 1.0f / 60, -360}, {7, 1.0f / 30, -45}, {2, 0.25f, -270}};
    for (const Case& c : cases) {
        SCOPED_TRACE("target " + std::to_string(c.target) + ", dt " + std::to_string(c.dt));
        LuckyDrawSpin spin;
        spin.Start(c.target);
        float fastTurned = 0;
        int steps = 0;
        while (!spin.Step(c.dt) && steps < 100000) {
            if (spin.phase() == LuckyDrawSpin::Phase::Fast) fastTurned = spin.angle();
            ++steps;
        }
        EXPECT_GE(fastTurned, 2160.0f);
        EXPECT_EQ(spin.DiscRotation(), c.rest);
    }
}

}  // namespace
}  // namespace shop_test
