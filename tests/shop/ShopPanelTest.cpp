// The shop screen's tabs and the page parameter it keeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/app/Log.h"
#include "shop/mall/UIShopPanel.h"
#include "tests/shop/ShopFixture.h"

namespace shop_test {
namespace {

// Builds the shop screen with three tabs and their page roots, and leaves it inactive. Tests open
// it through Open, which sets the parameter before enabling.
class ShopPanel : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        engine::GameObject* go = Rect("ShopPanel");
        go->SetActive(false);
        m_Panel = go->AddComponent<UIShopPanel>();
        // The order matters: with no parameter the first entry is the page that shows.
        for (const char* name : {"ShopChar", "ShopItem", "ShopCash"}) {
            UIShopPanel::UIShopSubPanel page;
            page.m_PanelName = name;
            engine::GameObject* tab = Rect(std::string(name) + "Tab", go);
            tab->AddComponent<engine::Image>();
            page.m_SubBtn = engine::Ref<engine::Button>(tab->AddComponent<engine::Button>());
            page.m_SubPanel = engine::Ref<engine::GameObject>(Rect(name, go));
            m_Panel->m_SubPanelArray.push_back(page);
        }
    }
    // The shown pages, as "name" for each active root.
    std::string ShownPages() const {
        std::string out;
        // Also checks, for each page, that its tab can be clicked exactly when the page is hidden.
        // Names come out in array order, and an empty string means no page is shown.
        for (const auto& page : m_Panel->m_SubPanelArray) {
            const bool shown = page.m_SubPanel->activeSelf();
            EXPECT_EQ(page.m_SubBtn->interactable(), !shown) << page.m_PanelName;
            if (shown) out += (out.empty() ? "" : " ") + page.m_PanelName;
        }
        return out;
    }
    void Open(const TransitionParamPtr& param) {
        // Assigned before the panel is switched on, because the panel reads its parameter while
        // being enabled.
        m_Panel->m_TransitionParam = param;
        m_Panel->gameObject()->SetActive(true);
        Frame();
    }
    void Close() { m_Panel->gameObject()->SetActive(false); }
    static TransitionParamPtr Page(const char* name) {
        auto param = std::make_shared<TransitionParamString>();
        param->m_Param = name;
        return param;
    }
    UIShopPanel* m_Panel = nullptr;
};

TEST_F(ShopPanel, TheFirstPageShowsFirstAndATabShowsItsPage) {
    Open(nullptr);
    EXPECT_TRUE(m_Panel->m_Inited);
    EXPECT_EQ(ShownPages(), "ShopChar");
    m_Panel->ShowPanel("ShopCash");
    EXPECT_EQ(ShownPages(), "ShopCash");
    // The capital letters differ, so no page matches, and the page shown until now is hidden as
    // well.
    m_Panel->ShowPanel("shopitem");  // names compare exactly
    EXPECT_EQ(ShownPages(), "");
}

TEST_F(ShopPanel, AStringParameterStaysAndShowsItsPageAtEachEnabling) {
    // The first opening gets the panel's initialisation out of the way, so the next one tests the
    // parameter on a later enabling.
    Open(nullptr);
    Close();
    Open(Page("ShopItem"));
    EXPECT_EQ(ShownPages(), "ShopItem");
    // A tab click changes the page but not the parameter, so the next opening goes back to
    // ShopItem and not to ShopChar.
    m_Panel->ShowPanel("ShopChar");
    Close();
    // Passes the panel's own field back to it, which leaves the parameter as it was.
    Open(m_Panel->m_TransitionParam);  // nothing new: the kept parameter
    EXPECT_EQ(ShownPages(), "ShopItem");

    Close();
    // The base type carries no page name, so the panel clears the field instead of keeping it.
    Open(std::make_shared<TransitionParam>());  // another kind is dropped
    EXPECT_EQ(m_Panel->m_TransitionParam, nullptr);
}

TEST_F(ShopPanel, AParameterNamingNoPageShowsNoneWithOneWarning) {
    Open(nullptr);
    Close();
    // Capturing starts before the first opening with the unknown name and covers both, so a count
    // of 1 means the second opening did not warn again.
    engine::LogCapture log;
    Open(Page("ShopGifts"));
    Close();
    Open(m_Panel->m_TransitionParam);
    EXPECT_EQ(ShownPages(), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no page \"ShopGifts\""), 1);
}

}  // namespace
}  // namespace shop_test
