// Grants fed with what outside data may hold: zero, negative and extreme
// quantities, type words in the wrong case, and deliveries of products the
// catalogue lacks. Never an exception, never more than one of anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "profile/records/CharAttrib.h"
#include "profile/records/ResourceData.h"
#include "profile/shop/ItemmallAgent.h"
#include "tests/profile/shop/GrantsFixture.h"

namespace profile_test {
namespace {

class GrantBadInput : public GrantsFixture {};

TEST_F(GrantBadInput, QuantitiesBelowOneGrantOne) {
    m_Inv->charAttribArray.clear();
    Char(1201);
    struct Case {
        const char* type;
        int32_t qty;
    };
    const Case cases[] = {{"cash", 0}, {"cash", -5}, {"cash", INT_MIN}, {"goldcoin", -1}, {"char", -3}, {"char", INT_MIN}};
    for (const Case& c : cases) {
        ResourceData r;
        r.ResourceType = std::string(c.type);
        r.ItemOrCharInfoId = 1201;
        r.Qty = c.qty;
        EXPECT_NO_THROW(m_Grants->AddResourceData(&r, std::string("Test"), false));
    }
    EXPECT_EQ(m_Inv->cash, 3);
    EXPECT_EQ(m_Inv->goldcoin, 1);
    EXPECT_EQ(m_Inv->charAttribArray.size(), 1u);  // the second copy turns into shards, not a second record
    const auto reported = Events("AddResourceData");
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "AddCash=Test;1"), 3);
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "AddChar=Test;1201;0;0;1"), 2);
}

TEST_F(GrantBadInput, TypeWordsCompareExactly) {
    for (const char* word : {"Cash", "CASH", " cash", "cash ", "", "goldcoins"}) {
        ResourceData r;
        r.ResourceType = std::string(word);
        r.Qty = 10;
        m_Grants->AddResourceData(&r, std::string("Test"), true);
    }
    ResourceData unset;  // no type word at all
    unset.Qty = 10;
    m_Grants->AddResourceData(&unset, std::string("Test"), true);
    m_Grants->AddResourceData(nullptr, std::string("Test"), true);
    EXPECT_EQ(m_Inv->cash, 0);
    EXPECT_EQ(m_Inv->goldcoin, 0);
    EXPECT_TRUE(EventNames().empty());
}

TEST_F(GrantBadInput, AProductTheCatalogueLacksIsAnsweredAndDeliversNothing) {
    std::vector<ItemmallStatus> answers;
    const auto record = [&](ItemmallStatus s, const BuyItemmallResultInfo* result) {
        answers.push_back(s);
        EXPECT_EQ(result, nullptr);
    };
    ItemmallAgent unknown(9999);
    ItemmallAgent otherCase(std::string("VIP2"), std::string());  // identifiers are exact: no product
    EXPECT_TRUE(m_Grants->PayItemmallResultOK(unknown, record));
    EXPECT_TRUE(m_Grants->PayItemmallResultOK(otherCase, record));
    m_Grants->GainItemmallGift(unknown, record);
    EXPECT_EQ(answers, std::vector<ItemmallStatus>(3, ItemmallStatus::NoItemmallFound));
    EXPECT_TRUE(m_Inv->purchasedItemmallArray.empty());
    EXPECT_EQ(m_Inv->vipLevelSave, 0);
    EXPECT_TRUE(EventNames().empty());
}

}  // namespace
}  // namespace profile_test
