// The wishing pool screen on a real profile, hub and server state: the
// eight frames and draws left, the draw refused or confirmed (the item taken
// only then), the light's steps to the drawn frame, same-named real and
// virtual prizes both handed over, a failed registration that reopens the
// form and grants nothing, and, against the stand-in backend, one draw sent
// for two quick presses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/RewardItemRec.h"
#include "profile/shop/WishingPoolData.h"
#include "profile/shop/WishingPoolPrizeDataFormatted.h"
#include "shop/draws/UIWishingPoolPanel.h"
#include "shop/popups/PopupWishingPoolRealPrizePanel.h"
#include "tests/profile/services/ServerRoadFixture.h"
#include "tests/shop/ShopFixture.h"

namespace shop_test {
namespace {

struct Builders : popups_test::PopupFixture {
    using PopupFixture::BlockerTemplate;
    using PopupFixture::ConfirmTemplate;
    using PopupFixture::Hub;
    using PopupFixture::Rect;
    using PopupFixture::Template;

    static PopupWishingPoolRealPrizePanel* FormTemplate() {
        auto* form = Template<PopupWishingPoolRealPrizePanel>("WinshingPoolRealPrizePanel");
        for (auto* field : {&form->m_Telephone, &form->m_QQ, &form->m_NameText, &form->m_Address})
            *field = engine::Ref<engine::InputField>(Rect("Field", form->gameObject())->AddComponent<engine::InputField>());
        return form;
    }
    // The screen as a scene authors it: eight frames and pictures, two frame sprites.
    static UIWishingPoolPanel* Screen() {
        engine::GameObject* go = Rect("WishingPoolPanel");
        go->SetActive(false);
        auto* panel = go->AddComponent<UIWishingPoolPanel>();
        for (int i = 0; i < 2; ++i) panel->m_SpriteArray.emplace_back(engine::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}));
        for (int i = 0; i < UIWishingPoolPanel::MAX_PRIZE_COUNT; ++i) {
            engine::GameObject* frame = Rect("Frame" + std::to_string(i), go);
            panel->m_BgImageArray.emplace_back(frame->AddComponent<engine::Image>());
            panel->m_RawImageArray.emplace_back(Rect("Picture", frame)->AddComponent<engine::RawImage>());
        }
        panel->m_RemainCount = engine::Ref<engine::UIText>(Rect("Remain", go)->AddComponent<engine::UIText>());
        panel->m_Title = engine::Ref<engine::UIText>(Rect("Title", go)->AddComponent<engine::UIText>());
        go->SetActive(true);
        return panel;
    }
};

// A pool of eight prizes by name ("*" before a name: real), each virtual
// one 100 cash times its place; pictures on all but the unpictured places.
void Pool(ConnectionManager& server, const std::vector<std::string>& names, const std::vector<int>& unpictured = {}) {
    auto pool = std::make_shared<WishingPoolData>();
    pool->Id = 1;
    pool->WishingPoolId = 7;
    pool->Title = "Pool";
    server.WishingPoolData = pool;
    server.WishingPoolPrizeDataFormattedList.emplace();
    for (size_t i = 0; i < names.size(); ++i) {
        auto f = std::make_shared<WishingPoolPrizeDataFormatted>();
        f->m_PrizeData = std::make_shared<WishingPoolPrizeData>();
        const bool real = names[i][0] == '*';
        f->m_PrizeData->Prize = real ? names[i].substr(1) : names[i];
        f->m_PrizeData->IsVirtual = real ? 0 : 1;
        f->m_PrizeData->ResourceType = std::string("cash");
        f->m_PrizeData->Qty = 100 * int32_t(i + 1);
        if (std::find(unpictured.begin(), unpictured.end(), int(i)) == unpictured.end()) {
            f->m_TextureOwner = std::make_shared<engine::Texture2D>(2, 2);
            f->m_Texture = engine::Ref<engine::Texture2D>(f->m_TextureOwner.get());
        }
        server.WishingPoolPrizeDataFormattedList->push_back(f);
    }
}

std::shared_ptr<WishingPoolDrawResult> Result(const std::string& status, const std::string& prize = "", int32_t record = 0,
                                              int32_t count = 0) {
    auto r = std::make_shared<WishingPoolDrawResult>();
    r->m_Status = status;
    r->m_Prize = prize;
    r->m_RecordId = record;
    r->m_DrawCount = count;
    return r;
}

class WishingPoolPanelTest : public ShopFixture {
protected:
    std::vector<PopupBase*> MoreTemplates() override { return {Builders::BlockerTemplate(), Builders::FormTemplate()}; }
    void SetUp() override {
        ShopFixture::SetUp();
        m_Stone = Item(GameConfig::WISHING_STONE_ITEMID, InvItemClass::MATERIAL, 999);
        m_Inv->addInvItemQty(m_Stone, 3);
        Pool(*m_Server, {"*Prize1", "Prize2", "Prize3", "Prize4", "Prize5", "*Twin", "Twin", "Prize8"}, {2});
        m_Panel = Builders::Screen();
        Frame();
    }
    // Lets the light run to its end (at most 10 s).
    void Finish() {
        for (int i = 0; i < 600 && m_Hub->GetBlockInputPanel()->IsDisplay(); ++i) Frame();
    }
    PopupWishingPoolRealPrizePanel* Form() const { return m_Hub->GetWinshingPoolRealPrizePanel(); }
    std::vector<int> Lit() const {
        std::vector<int> lit;
        for (size_t i = 0; i < m_Panel->m_BgImageArray.size(); ++i)
            if (m_Panel->m_BgImageArray[i]->sprite() == m_Panel->m_SpriteArray[1].Get()) lit.push_back(int(i));
        return lit;
    }

    InvItemInfo* m_Stone = nullptr;
    UIWishingPoolPanel* m_Panel = nullptr;
};

TEST_F(WishingPoolPanelTest, ShowsEightFramesAndTheDrawsLeft) {
    std::vector<bool> shown;
    for (const auto& picture : m_Panel->m_RawImageArray) shown.push_back(picture->gameObject()->activeSelf());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, true, true, true, true, true})) << "the unpictured prize keeps its frame";
    const std::string remain = TextResLang::get(TextResGroupEnum::Extra, 11);
    for (auto [count, left] : std::vector<std::pair<int32_t, int32_t>>{{0, 5}, {4, 1}, {5, 0}, {9, 0}}) {
        m_Server->WishingPoolDrawCount = count;
        m_Panel->UpdateDisplay();
        EXPECT_EQ(m_Panel->m_RemainCount->text(), CompositeFormat::Format(remain, left)) << count << " drawn";
    }
    m_Server->WishingPoolDrawCount = 5;
    m_Panel->OnStart();
    EXPECT_EQ(Confirmed(), CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Popup, 32), 5));
    EXPECT_FALSE(m_Panel->m_DrawInFlight) << "nothing sent at 5";
}

// A refused draw takes nothing; a confirmed one takes one item, and the
// light stops on the drawn prize's frame (frame 7 for an unknown name).
TEST_F(WishingPoolPanelTest, DrawAnswersAndTheLight) {
    struct Case {
        const char* what;
        bool ok;
        std::shared_ptr<WishingPoolDrawResult> result;
        int32_t popup;  // text Popup shown, 0 for none
        int lit;        // frame the light stops on, -1 when it does not run
        int32_t cash;   // cash granted
    } cases[] = {
        {"limit, any case", false, Result("LIMIT_DRAW"), 32, -1, 0},
        {"another refusal", false, Result("error"), 33, -1, 0},
        {"an unreadable reply", false, nullptr, 33, -1, 0},
        {"the fourth prize", true, Result("ok", "prize4", 11, 1), 0, 3, 400},
        {"a name matching nothing", true, Result("ok", "Nothing", 12, 2), 0, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloseConfirm();
        const int32_t stones = m_Inv->getItemQtyX(m_Stone->itemId);
        const int32_t cash = m_Inv->cash;
        m_Server->OnDrawWishingPool.Invoke(c.ok, c.result);
        EXPECT_EQ(m_Inv->getItemQtyX(m_Stone->itemId), stones - (c.ok ? 1 : 0));
        if (c.popup) {
            const std::string text = TextResLang::get(TextResGroupEnum::Popup, c.popup);
            EXPECT_EQ(Confirmed(), c.popup == 32 ? CompositeFormat::Format(text, 5) : text);
        }
        Finish();
        if (c.lit >= 0) EXPECT_EQ(Lit(), std::vector<int>{c.lit});
        EXPECT_EQ(m_Inv->cash - cash, c.cash);
    }
}

// Same-named prizes, the real first: the form opens and the virtual one is
// granted too. A failed registration reopens the form with the same record
// and grants nothing again; a success confirms with Popup 34.
TEST_F(WishingPoolPanelTest, SameNamedPrizesAndAFailedRegistration) {
    std::vector<std::pair<int32_t, std::string>> sent;
    m_Server->OnDrawWishingPool.Invoke(true, Result("ok", "Twin", 42, 1));
    Finish();
    EXPECT_EQ(m_Inv->cash, 700) << "the virtual twin";
    CloseConfirm();
    ASSERT_TRUE(Form()->IsDisplay()) << "the real twin's form";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "after a failed registration" : "first form");
        Form()->m_QQ->SetText("12345");
        Form()->m_NameText->SetText("N");
        Form()->m_Address->SetText("");
        Form()->OnRegister();
        EXPECT_TRUE(Form()->IsDisplay()) << "no address: not sent";
        Form()->m_Address->SetText("A");
        auto ok = Form()->m_Info->m_OkEvent;
        Form()->m_Info->m_OkEvent = [&](std::string, std::string qq, std::string, std::string) { sent.emplace_back(0, qq); };
        Form()->OnRegister();
        EXPECT_FALSE(Form()->IsDisplay()) << "a QQ number, a name and an address are enough";
        m_Server->OnRegisterWishingPool.Invoke(false);
        EXPECT_EQ(m_Inv->cash, 700) << "nothing granted again";
        ASSERT_TRUE(Form()->IsDisplay());
    }
    EXPECT_EQ(sent.size(), 2u);
    m_Server->OnRegisterWishingPool.Invoke(true);
    EXPECT_EQ(Confirmed(), TextResLang::get(TextResGroupEnum::Popup, 34));
}

// Without the wishing item and no stage dropping it: only the error line.
TEST_F(WishingPoolPanelTest, NoItemAndNoStageLogsOnly) {
    m_Inv->removeInvItemQty(m_Stone, m_Inv->getItemQtyX(m_Stone->itemId));
    engine::LogCapture log;
    m_Panel->OnStart();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "WishingPoolStoneItemId stage drop not exist"), 1);
    EXPECT_EQ(Confirmed(), "");
    EXPECT_FALSE(m_Panel->m_DrawInFlight);
}

// Without the wishing item, the offer names the last reachable stage that
// drops it; during the new-year event the item is the red pocket, so a stage
// that drops only stones offers nothing.
TEST_F(WishingPoolPanelTest, WithoutTheItemTheLastReachableDroppingStageIsOffered) {
    InvItemInfo* pocket = Item(GameConfig::WISHING_RED_POCKET_ITEMID, InvItemClass::MATERIAL, 999);
    auto* stages = m_Inv->gameObject()->AddComponent<StageInfoRes>();
    m_Inv->stageInfoRes = engine::Ref<StageInfoRes>(stages);
    const auto stage = [&](int32_t id, InvItemInfo* drop, int32_t reqKingLevel) {
        auto* info = engine::GameObject::Create("Stage" + std::to_string(id))->AddComponent<StageInfo>();
        info->stageId = id;
        info->reqKingLevel = reqKingLevel;
        auto reward = std::make_shared<RewardItemRec>();
        reward->itemInfo = engine::Ref<InvItemInfo>(drop);
        info->rewardRandomItems.push_back(reward);
        Place(stages->stageInfoArray, stages->firstStageId, id, info);
        return info;
    };
    stage(601, m_Stone, 0);
    StageInfo* second = stage(602, m_Stone, 0);
    stage(603, m_Stone, 99);  // out of reach
    m_Inv->removeInvItemQty(m_Stone, m_Inv->getItemQtyX(m_Stone->itemId));
    m_Panel->OnStart();
    EXPECT_EQ(Confirmed(), TextResLang::get(TextResGroupEnum::Popup, 35));
    m_Hub->GetConfirmPanel()->OnButton(1);  // OK, beside Cancel
    EXPECT_EQ(m_Inv->battleStageInfo.Get(), second);
    EXPECT_FALSE(m_Panel->m_DrawInFlight);

    CloseConfirm();
    const bool saved = GameConfig::HasNewsYearEvent;
    GameConfig::HasNewsYearEvent = true;
    engine::LogCapture log;
    m_Panel->OnStart();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "WishingPoolStoneItemId stage drop not exist"), 1) << "stones do not count";
    stage(604, pocket, 0);
    m_Panel->OnStart();
    EXPECT_EQ(Confirmed(), TextResLang::get(TextResGroupEnum::Popup, 35));
    GameConfig::HasNewsYearEvent = saved;
}

// Against the stand-in: two presses before the answer send one draw and
// take one stone.
class WishingPoolStandInTest : public server_road_test::ServerRoadFixture {
protected:
    void SetUp() override {
        ServerRoadFixture::SetUp();
        m_Saved = engine::Application::internetReachability();
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        m_Inv = MakeProfile([this](Inventory& p) {
            p.initLoadGame = true;
            m_Stone = Item(GameConfig::WISHING_STONE_ITEMID, InvItemClass::MATERIAL, 999);
        });
        m_Inv->addInvItemQty(m_Stone, 3);
        m_Server = Manager();
        Builders::Hub({Builders::ConfirmTemplate(), Builders::BlockerTemplate(), Builders::FormTemplate()});
        Frames(4);
        Pool(*m_Server, {"*Prize1", "Prize2", "Prize3", "Prize4", "Prize5", "Prize6", "Prize7", "Prize8"});
        m_Server->WishingPoolDrawCount = 4;
    }
    void TearDown() override {
        engine::Application::SetInternetReachability(m_Saved);
        ServerRoadFixture::TearDown();
    }
    int Draws() const {
        int n = 0;
        for (const auto& r : server->Log())
            if (r.page == "wishingpool.php" && r.query.find("action=draw&") != std::string::npos) ++n;
        return n;
    }
    InvItemInfo* m_Stone = nullptr;
    ConnectionManager* m_Server = nullptr;
    engine::NetworkReachability m_Saved{};
};

TEST_F(WishingPoolStandInTest, TwoQuickPressesSendOneDraw) {
    UIWishingPoolPanel* panel = Builders::Screen();
    Frame();
    server->ClearLog();
    panel->OnStart();
    panel->OnStart();
    for (int i = 0; i < 20 && panel->m_DrawInFlight; ++i) Frame();
    panel->OnStart();  // the answer moved the count to 5 (the stand-in's first draw is 1: still below)
    for (int i = 0; i < 20 && panel->m_DrawInFlight; ++i) Frame();
    EXPECT_EQ(Draws(), 2) << "one per answered press";
    EXPECT_EQ(m_Inv->getItemQtyX(m_Stone->itemId), 1);
}

}  // namespace
}  // namespace shop_test
