// Gift codes of the local table: redemption with its grants, use record and
// report; codes used up in any letter case; and codes from outside that
// match nothing, which are refused without an exception or a record.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profile/offline/KeycodeData.h"
#include "profile/offline/KeycodeProductData.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/rewards/KeycodeUsed.h"
#include "profile/shop/KeycodeAgent.h"
#include "tests/profile/shop/GrantsFixture.h"

namespace profile_test {
namespace {

using S = KeycodeStatus;

class Keycode : public GrantsFixture {
protected:
    std::vector<S> m_Statuses;
    std::vector<size_t> m_ProductCounts;  // products handed to each Ok answer
    OfflineManager::KeycodeCallback Record() {
        return [this](S s, const KeycodeAgent::ProductList* products) {
            m_Statuses.push_back(s);
            if (products) m_ProductCounts.push_back(products->size());
            else EXPECT_NE(s, S::Ok);
        };
    }
};

TEST_F(Keycode, ACodeGrantsItsGroupOnceAndCountsTheUse) {
    // WELCOME2026: group 1 (5000 cash, 20 gold coins), one use per profile.
    EXPECT_TRUE(m_Grants->UseKeycode(std::string("WELCOME2026"), Record()));
    EXPECT_EQ(m_Inv->cash, 5000);
    EXPECT_EQ(m_Inv->goldcoin, 20);
    ASSERT_EQ(m_Inv->keycodeUsedArray.size(), 1u);
    EXPECT_EQ(m_Inv->keycodeUsedArray[0]->_keycode, engine::Text("WELCOME2026"));
    EXPECT_EQ(m_Inv->keycodeUsedArray[0]->_usedCount, 1);
    EXPECT_TRUE(m_Inv->IsDirty());
    EXPECT_EQ(Events("UseKeycode"), std::vector<std::string>{"ProductGroupId=1"});
    EXPECT_EQ(Events("AddResourceData"),
              (std::vector<std::string>{"AddCash=UseKeycode;5000", "AddGoldcoin=UseKeycode;20"}));

    // The same code in other letter case is the same, used-up code.
    EXPECT_FALSE(m_Grants->UseKeycode(std::string("welcome2026"), Record()));
    EXPECT_EQ(m_Statuses, (std::vector<S>{S::Ok, S::Used}));
    EXPECT_EQ(m_ProductCounts, std::vector<size_t>{2});
    EXPECT_EQ(m_Inv->cash, 5000);
    EXPECT_EQ(m_Inv->keycodeUsedArray.size(), 1u);
    EXPECT_EQ(m_Inv->keycodeUsedArray[0]->_usedCount, 1);
    EXPECT_EQ(Events("UseKeycode").size(), 1u);
}

TEST_F(Keycode, ACodeWithSeveralUsesServesThatManyTimes) {
    // DAILYCASH: 1000 cash, five uses; the spellings share one record.
    const char* spellings[] = {"DAILYCASH", "dailycash", "DailyCash", "DAILYcash", "dAILYCASH", "DAILYCASH"};
    for (const char* code : spellings) m_Grants->UseKeycode(std::string(code), Record());
    EXPECT_EQ(m_Statuses, (std::vector<S>{S::Ok, S::Ok, S::Ok, S::Ok, S::Ok, S::Used}));
    EXPECT_EQ(m_Inv->cash, 5000);
    ASSERT_EQ(m_Inv->keycodeUsedArray.size(), 1u);
    EXPECT_EQ(m_Inv->keycodeUsedArray[0]->_keycode, engine::Text("DAILYCASH"));  // as given first
    EXPECT_EQ(m_Inv->keycodeUsedArray[0]->_usedCount, 5);
}

TEST_F(Keycode, CodesThatMatchNoRowAreRefusedWithoutARecord) {
    const std::optional<std::string> codes[] = {
        std::nullopt,
        std::string(),
        std::string("NOPE"),
        std::string("WELCOME2026 "),                       // no trimming
        std::string("WELCOME2026\0", 12),                  // an embedded zero byte
        std::string("WELCOME202"),                         // a prefix
        std::string("WELCOME2026WELCOME2026"),
        std::string(KeycodeAgent::MaxKeycodeLength + 1, 'A'),
        std::string(1 << 20, 'W'),                         // a megabyte from a scanner
        std::string("WELC\xC3\x96ME2026"),                  // non-ASCII in place of a letter
        std::string("\xFF\xFE"),                           // not UTF-8
    };
    for (const auto& code : codes) {
        EXPECT_NO_THROW(EXPECT_FALSE(m_Grants->UseKeycode(code, Record())));
        KeycodeAgent agent(code);
        EXPECT_EQ(agent.CheckStatus(), S::NoKeycodeFound);
        EXPECT_EQ(agent.UseOk(), nullptr);  // nothing recorded even when asked directly
    }
    EXPECT_EQ(m_Statuses, std::vector<S>(std::size(codes), S::NoKeycodeFound));
    EXPECT_TRUE(m_Inv->keycodeUsedArray.empty());
    EXPECT_EQ(m_Inv->cash, 0);
    EXPECT_TRUE(EventNames().empty());
}

TEST_F(Keycode, ACodeWithoutRewardsIsNoProductFound) {
    const auto rows = OfflineResourceLoader::GetKeycodeDataList();
    ASSERT_TRUE(rows);
    std::shared_ptr<KeycodeData> row;
    for (const auto& r : *rows)
        if (r->Keycode == engine::Text("ROBOTPACK")) row = r;
    ASSERT_TRUE(row);
    row->ProductGroupId = 99;  // a group the reward table lacks
    EXPECT_FALSE(m_Grants->UseKeycode(std::string("ROBOTPACK"), Record()));
    EXPECT_EQ(m_Statuses, std::vector<S>{S::NoProductFound});
    EXPECT_TRUE(m_Inv->keycodeUsedArray.empty());
    KeycodeAgent agent(std::string("robotpack"));
    EXPECT_EQ(agent.KeycodeProductDataList(), nullptr);  // before the row is looked up
    EXPECT_EQ(agent.CheckStatus(), S::NoProductFound);
}

TEST_F(Keycode, AnOldRecordFromTheSaveCountsForEverySpelling) {
    auto saved = std::make_shared<KeycodeUsed>(std::string("welcome2026"));
    saved->_usedCount = 1;
    m_Inv->keycodeUsedArray.push_back(saved);
    KeycodeAgent agent(std::string("Welcome2026"));
    EXPECT_EQ(agent.keycodeUsed(), saved);
    EXPECT_EQ(agent.CheckStatus(), S::Used);
    EXPECT_FALSE(m_Grants->UseKeycode(std::string("WELCOME2026")));
    EXPECT_EQ(m_Inv->cash, 0);
}

}  // namespace
}  // namespace profile_test
