// The account-binding page on the hub's "bindAccountPanel" popup: what an
// opening shows, the back button's way through the panels, and closing.

#include "PopupFixture.h"
#include "backend/popups/PopupBindAccountPanel.h"
#include "campaign/config/GameConfigManager.h"
#include "engine/io/Preferences.h"
#include "engine/ui/InputField.h"
#include "foundation/text/TextResLang.h"

namespace popups_test {
namespace {

using Panel = PopupBindAccountPanel::PanelType;

// Opens the page through a real hub, so the tests work on the hub's copy and can close and reopen
// it. Preferences are wiped on both sides of a test because the page records its first opening
// there, and one test's opening must not be seen by the next.
class BindAccountTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        engine::Preferences::DeleteAll();  // the settings start as on a new install
    }
    void TearDown() override {
        engine::Preferences::DeleteAll();
        PopupFixture::TearDown();
    }
    // The hub's popup template with the page and its parts; returns the
    // page of the hub's copy.
    PopupBindAccountPanel* Open() {
        // Popup and page are two components on one object: the hub deals with the PopupBase, while
        // the page is reached through the object they share.
        PopupBase* templ = Template<PopupBase>("bindAccountPanel");
        engine::GameObject* root = templ->gameObject();
        auto* page = root->AddComponent<PopupBindAccountPanel>();
        page->m_TitleText = engine::Ref<engine::UIText>(Rect("Title", root)->AddComponent<engine::UIText>());
        // Pointers to the reference fields, so one loop can fill them. The children share a name,
        // which does no harm since the page reaches them through its fields.
        engine::Ref<engine::GameObject>* panels[] = {&page->m_PanelMain, &page->m_PanelPhone1, &page->m_PanelPhone2,
                                                      &page->m_PanelName};
        for (auto* p : panels) *p = engine::Ref<engine::GameObject>(Rect("Panel", root));
        page->m_PhoneNoText = engine::Ref<engine::UIText>(Rect("PhoneNo", root)->AddComponent<engine::UIText>());
        engine::GameObject* qq = Rect("QQGroup", root);
        // Starts off so that finding it on after opening shows the page switched it on.
        qq->SetActive(false);
        page->m_BindQQGroup = engine::Ref<engine::GameObject>(qq);
        engine::Ref<engine::GameObject>* marks[] = {&page->m_BindPhoneOK,  &page->m_BindPhoneNo, &page->m_BindWeChatOK,
                                                     &page->m_BindWeChatNo, &page->m_BindQQOK,    &page->m_BindQQNo,
                                                     &page->m_BindNameOK,   &page->m_BindNameNo};
        for (auto* m : marks) *m = engine::Ref<engine::GameObject>(Rect("Mark", root));
        page->m_WaitResponsePanel = engine::Ref<engine::GameObject>(Rect("Wait", root));
        engine::Ref<engine::InputField>* fields[] = {&page->m_PhoneNumberText, &page->m_PhoneCodeText,
                                                      &page->m_NameText, &page->m_NameIdText};
        for (auto* f : fields) *f = engine::Ref<engine::InputField>(Rect("Field", root)->AddComponent<engine::InputField>());
        // Kept in the member because a test reopens the page through the same hub.
        m_Hub = Hub({templ});
        m_Hub->PopupBindAccount();
        PopupBase* shown = m_Hub->GetBindAccountPanel();
        EXPECT_TRUE(shown->IsDisplay());
        // Taken from the shown copy. The local page belongs to the template, and checking that one
        // would miss what the opening changed.
        return shown->gameObject()->GetComponent<PopupBindAccountPanel>();
    }
    // The order is overview, first phone panel, second phone panel, real name; the expected
    // vectors in the tests follow it, and exactly one entry should be true.
    static std::vector<bool> Shown(const PopupBindAccountPanel* p) {
        return {p->m_PanelMain->activeSelf(), p->m_PanelPhone1->activeSelf(), p->m_PanelPhone2->activeSelf(),
                p->m_PanelName->activeSelf()};
    }
    static std::string UIText(int32_t index) { return TextResLang::get(TextResGroupEnum::UIText, index); }

    PopupPanel* m_Hub = nullptr;
};

TEST_F(BindAccountTest, OpeningShowsTheOverviewWithOnlyTheBindingsStillKnown) {
    // Read before Open, because opening clears the flag; it also confirms that the wiped
    // preferences give the default of true.
    ASSERT_TRUE(GameConfigManager::I()->FristOpenBindAccountPanel->Value());
    PopupBindAccountPanel* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(GameConfigManager::I()->FristOpenBindAccountPanel->Value()) << "the first opening is recorded";
    EXPECT_EQ(page->m_currPanelType, Panel::Main);
    EXPECT_EQ(Shown(page), (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(page->m_WaitResponsePanel->activeSelf());
    EXPECT_TRUE(page->m_BindQQGroup->activeSelf());
    EXPECT_EQ(page->m_TitleText->text(), UIText(193));

    // Bindings known from an earlier answer: reopened, phone and real name
    // are unknown until asked again (not bound), WeChat and QQ as last known.
    page->m_PhoneBinded = page->m_NameBinded = page->m_WeChatBinded = true;
    // Leaves the page on another panel before closing, so finding the overview after reopening
    // shows that opening resets the panel.
    page->ShowPanel(Panel::Phone1);
    page->OnClosePressed();
    // Closing switches the whole object off within the call, with no frames stepped.
    EXPECT_FALSE(page->gameObject()->activeSelf());
    m_Hub->PopupBindAccount();
    EXPECT_EQ(page->m_currPanelType, Panel::Main);
    EXPECT_EQ(Shown(page), (std::vector<bool>{true, false, false, false}));
    const std::vector<bool> marks = {page->m_BindPhoneOK->activeSelf(),  page->m_BindPhoneNo->activeSelf(),
                                     page->m_BindWeChatOK->activeSelf(), page->m_BindWeChatNo->activeSelf(),
                                     page->m_BindQQOK->activeSelf(),     page->m_BindQQNo->activeSelf(),
                                     page->m_BindNameOK->activeSelf(),   page->m_BindNameNo->activeSelf()};
    // Read in pairs of bound and not bound: phone {false, true}, WeChat {true, false}, QQ {false,
    // true}, name {false, true}. Phone and name were set to bound above and are forgotten, WeChat
    // is kept, and QQ was never set.
    EXPECT_EQ(marks, (std::vector<bool>{false, true, true, false, false, true, false, true}));
}

TEST_F(BindAccountTest, BackLeadsFromEachEntryPanelTowardTheOverview) {
    struct Case {
        Panel from, to;
        std::vector<bool> shown;
        int32_t title;
    };
    // Phone2 goes back one step to Phone1, the other entry panels go to the overview, and the
    // overview stays where it is. The titles follow the target: text 194 for Phone1, 193 for the
    // overview.
    const Case cases[] = {
        {Panel::Phone2, Panel::Phone1, {false, true, false, false}, 194},
        {Panel::Phone1, Panel::Main, {true, false, false, false}, 193},
        {Panel::RealName, Panel::Main, {true, false, false, false}, 193},
        {Panel::Main, Panel::Main, {true, false, false, false}, 193},
    };
    PopupBindAccountPanel* page = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        // Jumps straight to the starting panel, so no case depends on where the one before it
        // ended.
        page->ShowPanel(c.from);
        // The waiting panel and the typed number are leftovers put there on purpose: going back
        // must take the first down in each case and reset the second on the way to Phone1.
        page->m_WaitResponsePanel->SetActive(true);
        page->m_PhoneNumberText->SetText("13800000000");
        page->OnBackPressed();
        EXPECT_EQ(page->m_currPanelType, c.to);
        EXPECT_EQ(Shown(page), c.shown);
        EXPECT_EQ(page->m_TitleText->text(), UIText(c.title));
        EXPECT_FALSE(page->m_WaitResponsePanel->activeSelf());
        // Applies to the Phone2 case alone, the one that lands on Phone1. The field then holds
        // text 201 from the table rather than the typed number.
        if (c.to == Panel::Phone1) EXPECT_EQ(page->m_PhoneNumberText->text(), UIText(201)) << "the number field starts over";
    }
    // The real-name panel likewise fills its two fields when shown: text 203 for the name and 204
    // for the id.
    page->ShowPanel(Panel::RealName);
    EXPECT_EQ(page->m_NameText->text(), UIText(203));
    EXPECT_EQ(page->m_NameIdText->text(), UIText(204));
}

}  // namespace
}  // namespace popups_test
