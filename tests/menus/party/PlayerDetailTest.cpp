// The player details screen over a profile made in code.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../main/MainMenuFixture.h"
#include "engine/core/time/DateTime.h"
#include "engine/ui/RectTransform.h"
#include "menus/party/UIPlayerDetailPanel.h"
#include "progression/boxes/UICharDragBox.h"
#include "profile/records/CharAttrib.h"

namespace {

class PlayerDetailTest : public menus_test::MainMenuFixture {
protected:
    // The object stays inactive until every label is in place, because enabling it makes the
    // screen draw itself into them. Make the profile first, as the first drawing reads it.
    UIPlayerDetailPanel* Panel() {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("PlayerDetailPanel");
        go->SetActive(false);
        auto* panel = go->AddComponent<UIPlayerDetailPanel>();
        auto label = [&](const char* name) {
            return engine::GameObject::Create<engine::RectTransform>(name, go->transform())->AddComponent<engine::UIText>();
        };
        panel->m_PlayerNameText = label("Name");
        panel->m_VIPDayLeft = label("Vip");
        panel->m_TotalBattlePoint = label("BP");
        panel->m_ExpText = label("Exp");
        panel->m_ExpBarImage =
            engine::GameObject::Create<engine::RectTransform>("Bar", go->transform())->AddComponent<engine::Image>();
        panel->m_OwnedHelperParent = engine::GameObject::Create<engine::RectTransform>("Helpers", go->transform());
        go->SetActive(true);
        Step();  // the first frame: set up and drawn
        return panel;
    }
};

TEST_F(PlayerDetailTest, VipDaysCountWholeDaysFromTodaysMidnight) {
    struct Case {
        int vip;
        double hoursAfterMidnight;
        std::string shown;
    };
    // 3 * 24 + 5 = 77 hours give 3 whole days, the 5 hours being dropped, and 240 hours give
    // exactly 10. Without VIP the answer is 0, although the end date lies ahead. Counting from
    // midnight keeps this steady: at 23:00 only 54 of the 77 hours would be left, which is 2 days.
    for (const Case& c : {Case{1, 3 * 24 + 5, "3"}, Case{1, 24 * 10, "10"}, Case{0, 3 * 24 + 5, "0"}}) {
        SCOPED_TRACE(c.shown);
        Inventory* inv = MakeProfile();
        inv->vipLevel(c.vip);
        inv->buyVipDate = engine::DateTime::Today().AddDays(-1);
        inv->vipLevelAvailableTime = engine::DateTime::Today().AddHours(c.hoursAfterMidnight);
        UIPlayerDetailPanel* panel = Panel();
        EXPECT_EQ(panel->m_VIPDayLeft->text(), c.shown);
        engine::Object::Destroy(panel->gameObject());
        engine::Object::Destroy(inv->gameObject());
        // Destroy does not act at once. The frames let the old screen and profile go before the
        // next case makes its own.
        Step(2);
    }
}

TEST_F(PlayerDetailTest, RedrawnOnEnablingAndOnEveryProfileSave) {
    Inventory* inv = MakeProfile([](Inventory& i) {
        i.playerName = std::string("First");
        i.exp = 5;
    });
    UIPlayerDetailPanel* panel = Panel();
    EXPECT_EQ(panel->m_PlayerNameText->text(), "First");
    const int required = CharAttrib::GetLevelUpRequireExp(inv->kingLevel);
    EXPECT_EQ(panel->m_ExpText->text(), "5/" + std::to_string(required));
    // The bar is exp over the exp needed and is capped at 1, so the test holds even if the level
    // needed fewer than 5.
    EXPECT_FLOAT_EQ(panel->m_ExpBarImage->fillAmount(), std::min(1.0f, 5.0f / required));

    inv->playerName = std::string("Saved");
    // Marking the profile dirty is what leads to the save in the next frame. Changing the name
    // alone would not reach the screen.
    inv->IsDirty(true);
    Step();  // the profile saves itself: the screen follows
    EXPECT_EQ(panel->m_PlayerNameText->text(), "Saved");

    panel->gameObject()->SetActive(false);
    inv->playerName = std::string("WhileClosed");
    inv->IsDirty(true);
    Step();
    EXPECT_EQ(panel->m_PlayerNameText->text(), "Saved") << "a closed screen does not follow";
    // Enabling redraws within the call. No frame is stepped before the check, so a reopened screen
    // does not show the old name first.
    panel->gameObject()->SetActive(true);
    EXPECT_EQ(panel->m_PlayerNameText->text(), "WhileClosed");
}

TEST_F(PlayerDetailTest, WithoutVipTheGuestBoxesGo) {
    MakeProfile();
    UIPlayerDetailPanel* panel = Panel();
    // The box is added after the screen's first drawing, so it is the explicit update that has to
    // remove it. The frame after that lets the destruction take effect before the children are
    // counted.
    engine::GameObject* box = engine::GameObject::Create<engine::RectTransform>("Box", panel->m_OwnedHelperParent->transform());
    box->AddComponent<UICharDragBox>();
    panel->UpdatePlayerDetail();
    Step();
    EXPECT_EQ(panel->m_OwnedHelperParent->transform()->childCount(), 0u);
}

}  // namespace
