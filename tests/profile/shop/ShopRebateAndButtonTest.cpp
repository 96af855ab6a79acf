// The server's rebate table read from the server-data document (outside
// input: refused forms give false, never an exception), and the image
// button switched by the server's button record.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/json/JSONObjectParser.h"
#include "profile/services/BuyButtonRegionData.h"
#include "profile/shop/EnableImgButton.h"
#include "profile/shop/ShopRebateAgent.h"
#include "profile/shop/ShopRebateData.h"
#include "tests/profile/shop/GrantsFixture.h"

namespace profile_test {
namespace {

struct Read {
    bool ok;                    // the callback's answer
    int calls = 0;              // how often it was called
    size_t rows = 0;            // rows kept
};

Read ReadRebates(const JSONObjectPtr& document, ShopRebateAgent& agent) {
    Read r{false};
    agent.DoWorkSync(document, [&](bool ok) {
        r.ok = ok;
        ++r.calls;
    });
    r.rows = agent.ShopRebateDataList ? agent.ShopRebateDataList->size() : 0;
    return r;
}

TEST(ShopRebateAgentTest, ReadsTheRowsOfAnOkDocument) {
    ShopRebateAgent agent;
    const Read r = ReadRebates(JSONObjectParser::parseJSONObject(
                                   R"({"status":"ok","rebate":[["ResourceType","Qty","ItemmallId","Unknown"],)"
                                   R"(["cash",50,11,"x"],["goldcoin","5","12",0]]})"),
                               agent);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.calls, 1);
    ASSERT_EQ(r.rows, 2u);
    const ShopRebateData& second = *(*agent.ShopRebateDataList)[1];
    EXPECT_EQ(second.ResourceType, engine::Text("goldcoin"));
    EXPECT_EQ(second.Qty, 5);
    EXPECT_EQ(second.ItemmallId, 12);
}

TEST(ShopRebateAgentTest, RefusedDocumentsGiveFalseAndNoRows) {
    const char* documents[] = {
        R"({"status":"fail","rebate":[["Qty","ItemmallId"],[5,11]]})",
        R"({"status":"OK","rebate":[["Qty","ItemmallId"],[5,11]]})",
        R"({"rebate":[["Qty","ItemmallId"],[5,11]]})",
        R"({"status":"ok"})",
        R"({"status":"ok","rebate":[["Qty","ItemmallId"]]})",        // a header only
        R"({"status":"ok","rebate":[["Qty","ItemmallId"],["many",11]]})",  // a cell that is no number
        R"({"status":"ok","rebate":[["Qty","ItemmallId"],[5]]})",          // a short row
        R"({"status":"ok","rebate":[["Qty"],[99999999999]]})",             // out of range
        R"({"status":"ok","rebate":"[[\"Qty\"],[5]]"})",                   // a text, not a table
        R"([1,2,3])",
        R"({"status":null})",
    };
    for (const char* text : documents) {
        ShopRebateAgent agent;
        Read r{true};
        EXPECT_NO_THROW(r = ReadRebates(JSONObjectParser::parseJSONObject(text), agent)) << text;
        EXPECT_FALSE(r.ok) << text;
        EXPECT_EQ(r.calls, 1) << text;
        EXPECT_FALSE(agent.ShopRebateDataList.has_value()) << text;
    }
    ShopRebateAgent agent;
    EXPECT_FALSE(ReadRebates(nullptr, agent).ok);
}

class ImgButton : public GrantsFixture {
protected:
    // A button with the switch, as a scene would author it.
    EnableImgButton* Make() {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("BuyButton");
        go->SetActive(false);
        m_Button = go->AddComponent<engine::Button>();
        auto* sw = go->AddComponent<EnableImgButton>();
        sw->m_Button = m_Button;
        go->SetActive(true);
        return sw;
    }
    void Reenable(EnableImgButton* sw) {
        sw->gameObject()->SetActive(false);
        sw->gameObject()->SetActive(true);
    }
    engine::Button* m_Button = nullptr;
};

TEST_F(ImgButton, TheButtonWaitsForTheServersSwitchAndStaysOn) {
    EnableImgButton* sw = Make();
    EXPECT_FALSE(m_Button->enabled());  // no server record
    m_Server->BuyButtonRegionData = std::make_shared<BuyButtonRegionData>();
    Reenable(sw);
    EXPECT_FALSE(m_Button->enabled());  // EnableImgButton 0
    m_Server->BuyButtonRegionData->EnableImgButton = 1;
    EXPECT_FALSE(m_Button->enabled());  // read at activation only
    Reenable(sw);
    EXPECT_TRUE(m_Button->enabled());
    m_Server->BuyButtonRegionData->EnableImgButton = 0;
    Reenable(sw);
    EXPECT_TRUE(m_Button->enabled());  // never switched off again

    EnableImgButton* second = Make();  // made while the switch is on: off, then on at once
    EXPECT_FALSE(m_Button->enabled());
    m_Server->BuyButtonRegionData->EnableImgButton = 2;
    Reenable(second);
    EXPECT_TRUE(m_Button->enabled());
}

}  // namespace
}  // namespace profile_test
