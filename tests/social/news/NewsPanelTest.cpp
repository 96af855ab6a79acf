// The news pager on a small window built in code: pages built once from the
// manager's list, toggles and arrows, the link actions, the pager shown once
// per run, and a list replaced by a longer one after the pages were built.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "profile/services/ConnectionManager.h"
#include "social/news/NewsPanel.h"

namespace {

// Records the screens shown with an empty back stack.
class RecordingSwitcher : public UIMiddlePanelBase {
public:
    // Only the name is noted and the panel is not switched on. The screens stay inactive, which
    // the lookup in the picture test relies on.
    void ShowPanelWithCleanStack(UIFadePanel* panel) override { shown.push_back(panel->gameObject()->GetName()); }
    UIFadePanel* ShowingPanel() const override { return nullptr; }
    std::vector<std::string> shown;
};

// There is no connection manager here, and the pager has no templates or buttons. Showing and
// hiding it must work without them, and being displayed follows the window's active state, whoever
// changed it.
TEST(NewsPanelTest, WithoutNewsItNeverAsksAndIsUpWhileItsObjectIsActive) {
    engine::Application app;
    engine::GameObject* window = engine::GameObject::Create("NewsPanel");
    auto* pager = window->AddComponent<NewsPanel>();
    window->SetActive(false);  // authored hidden
    EXPECT_FALSE(pager->IsDisplay());
    EXPECT_FALSE(pager->CanDisplay());

    pager->Display();
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(pager->IsDisplay());
    EXPECT_FALSE(pager->CanDisplay());  // shown once: never again this run

    window->SetActive(false);  // closed by its window
    EXPECT_FALSE(pager->IsDisplay());
    EXPECT_FALSE(pager->CanDisplay());
}

class NewsPagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application comes first because the objects below are created in its run.
        app = std::make_unique<engine::Application>();
        manager = engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
        middle = engine::GameObject::Create("Middle")->AddComponent<RecordingSwitcher>();
        // The two screens are the targets a redirect may name. They sit under the middle panel and
        // start hidden, so finding them must not depend on their being active.
        for (const char* name : {"IndexPanel", "ShopPanel"}) {
            engine::GameObject* screen = Child(middle->gameObject(), name);
            screen->AddComponent<UIFadePanel>();
            screen->SetActive(false);
        }
    }
    // This ends the run with its objects. The manager and middle pointers must not be used again
    // until SetUp has set them anew.
    void TearDown() override { app.reset(); }

    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        return engine::GameObject::Create<engine::RectTransform>(name, parent->transform());
    }
    static std::shared_ptr<NewsContent> Piece(NewsContentEnum type, std::string text, int pictureHeight = 0) {
        auto piece = std::make_shared<NewsContent>();
        piece->Type = type;
        piece->Text = std::move(text);
        // The Url is made to differ from the text, so a test can tell which of the two an action
        // used.
        if (type != NewsContentEnum::Text) piece->Url = "http://pictures/" + piece->Text;
        // A height of 0 leaves the piece without a picture, like an image that could not be
        // fetched.
        if (pictureHeight > 0) {
            // ImageOwner holds the texture and Image only refers to it, so the owner has to be set
            // for the reference to stay usable.
            piece->ImageOwner = std::make_shared<engine::Texture2D>(32, pictureHeight);
            piece->Image = engine::Ref<engine::Texture2D>(piece->ImageOwner.get());
        }
        return piece;
    }
    // Items of the given pieces, as the manager's list.
    void SetNews(const std::vector<std::vector<std::shared_ptr<NewsContent>>>& items) {
        std::vector<std::shared_ptr<NewsDataFormatted>> list;
        for (const auto& pieces : items) {
            auto item = std::make_shared<NewsDataFormatted>();
            item->NewsContentList = pieces;
            list.push_back(std::move(item));
        }
        // The list is replaced as a whole and never edited in place. Calling this after a pager
        // was shown therefore models a newer list arriving while the old pages are still up.
        manager->NewsDataFormattedList = std::move(list);
    }
    // A new window: templates first in their containers, the pager inactive.
    NewsPanel* MakePager() {
        engine::GameObject* window = engine::GameObject::Create<engine::RectTransform>("NewsPanel");
        // The window is switched off before the pager is added, so the component isn't active
        // while its fields are still empty. Display later switches on a fully wired window.
        window->SetActive(false);
        auto* pager = window->AddComponent<NewsPanel>();
        engine::GameObject* content = Child(window, "Content");
        engine::GameObject* text = Child(content, "Text");
        pager->m_TextTemplate = engine::Ref<engine::UIText>(text->AddComponent<engine::UIText>());
        engine::GameObject* link = Child(content, "Link");
        pager->m_LinkTextTemplate = engine::Ref<engine::UIText>(link->AddComponent<engine::UIText>());
        // The link template starts hidden while the text template stays active. The pager must
        // therefore switch on the copies it makes of the first and hide the second itself.
        link->SetActive(false);
        engine::GameObject* image = Child(content, "Image");
        image->AddComponent<engine::RawImage>();
        // The layout element carries the height the pager gives a picture, which Shown reads back.
        image->AddComponent<engine::LayoutElement>();
        pager->m_ImageBtnTemplate = engine::Ref<engine::Button>(image->AddComponent<engine::Button>());
        engine::GameObject* toggles = Child(window, "Toggles");
        auto* group = toggles->AddComponent<engine::ToggleGroup>();
        engine::GameObject* toggle = Child(toggles, "Toggle");
        auto* t = toggle->AddComponent<engine::Toggle>();
        // The template belongs to the group so that its copies can share it, and turning one
        // page's toggle on turns the others off.
        t->m_Group = engine::Ref<engine::ToggleGroup>(group);
        pager->m_PageToggleTemplate = engine::Ref<engine::Toggle>(t);
        // The three buttons differ only in name and field, so the loop pairs each name with a
        // pointer to the member it fills.
        for (auto [name, field] : {std::pair{"Left", &NewsPanel::m_LeftBtn}, std::pair{"Right", &NewsPanel::m_RightBtn},
                                   std::pair{"Close", &NewsPanel::m_CloseBtn}})
            pager->*field = engine::Ref<engine::Button>(Child(window, name)->AddComponent<engine::Button>());
        // Redirects go through this panel, which is how they end up in the recorder's list.
        pager->m_MiddlePanel = engine::Ref<UIMiddlePanelBase>(middle);
        return pager;
    }
    static NewsPanel* Show(NewsPanel* pager) {
        pager->Display();
        // One frame passes after Display so that the window's components have run before a test
        // looks at the pages.
        engine::Application::StepFrame(0.016);
        return pager;
    }
    // The active pieces of the window, in sibling order: "text <words>", "link <words>", "image <h>".
    static std::vector<std::string> Shown(NewsPanel* pager) {
        std::vector<std::string> out;
        // The container is found through the text template, which stays in it after the pages are
        // built.
        engine::Transform* content = pager->m_TextTemplate->transform()->parent();
        for (size_t i = 0; i < content->childCount(); ++i) {
            engine::GameObject* child = content->GetChild(i)->gameObject();
            // Inactive children are skipped, which leaves out hidden templates and the pieces of
            // pages not chosen. A template left active would appear here as an extra entry and
            // fail the comparison.
            if (!child->activeSelf()) continue;
            // Pictures are told apart first because they carry no text component. Links and texts
            // have the same components, so only a name that begins with "Link" separates them, and
            // copies must keep the start of their template's name.
            if (auto* raw = child->GetComponent<engine::RawImage>())
                out.push_back("image " + std::to_string(static_cast<int>(child->GetComponent<engine::LayoutElement>()->preferredHeight())) +
                              (raw->texture() ? "" : " without picture"));
            else
                out.push_back((child->GetName().rfind("Link", 0) == 0 ? "link " : "text ") +
                              child->GetComponent<engine::UIText>()->text());
        }
        return out;
    }
    // All toggles that are on are gathered instead of the first one, so two lit at once would
    // show, for example as 0 and 2.
    static std::vector<int> TogglesOn(NewsPanel* pager) {
        std::vector<int> on;
        for (size_t i = 0; i < pager->PageToggles().size(); ++i)
            if (pager->PageToggles()[i]->isOn()) on.push_back(static_cast<int>(i));
        return on;
    }

    std::unique_ptr<engine::Application> app;
    ConnectionManager* manager = nullptr;
    RecordingSwitcher* middle = nullptr;
};

TEST_F(NewsPagerTest, PagesAreBuiltOnceInPieceOrderAndImagesWithoutPictureAreLeftOut) {
    using E = NewsContentEnum;
    // The last piece of the first item has no picture, so four pieces give three. The second item
    // has nothing else, yet it keeps its page and toggle, so page numbers and item numbers stay
    // the same.
    SetNews({{Piece(E::Text, "hello"), Piece(E::HyperLink, "see"), Piece(E::Image, "http://a", 40), Piece(E::Image, "x")},
             {Piece(E::Image, "lost")},
             {Piece(E::Text, "one"), Piece(E::Text, "two")}});
    NewsPanel* pager = MakePager();
    EXPECT_TRUE(pager->CanDisplay());
    Show(pager);
    EXPECT_FALSE(pager->CanDisplay());
    ASSERT_EQ(pager->Pages().size(), 3u);
    EXPECT_EQ(pager->Pages()[0].size(), 3u);
    EXPECT_TRUE(pager->Pages()[1].empty()) << "a page may be empty";
    EXPECT_EQ(Shown(pager), (std::vector<std::string>{"text hello", "link see", "image 40"}));
    EXPECT_EQ(TogglesOn(pager), (std::vector<int>{0}));
    EXPECT_FALSE(pager->m_TextTemplate->gameObject()->activeSelf());
    EXPECT_FALSE(pager->m_PageToggleTemplate->gameObject()->activeSelf());
    // The toggle copies follow their template, in item order.
    for (size_t i = 0; i < pager->PageToggles().size(); ++i)
        EXPECT_EQ(pager->PageToggles()[i]->transform()->GetSiblingIndex(), static_cast<int>(i) + 1);
    // Hidden and shown again: the same pages, none added.
    pager->Hide();
    // The window is switched on directly and not through Display, so a plain activation is what
    // must not build the pages a second time.
    pager->gameObject()->SetActive(true);
    engine::Application::StepFrame(0.016);
    EXPECT_EQ(pager->Pages().size(), 3u);
    EXPECT_EQ(pager->PageToggles().size(), 3u);
}

TEST_F(NewsPagerTest, ArrowsStopAtTheEndsAndTogglesChooseAPage) {
    using E = NewsContentEnum;
    // Each page holds one letter, so the text shown tells which page is up.
    SetNews({{Piece(E::Text, "a")}, {Piece(E::Text, "b")}, {Piece(E::Text, "c")}});
    NewsPanel* pager = Show(MakePager());
    // The steps run on one pager and build on each other: each starts from the page the step
    // before left. An arrow at either end stays there and doesn't wrap round to the other.
    struct Step {
        const char* what;
        void (*act)(NewsPanel*);
        int page;
    } steps[] = {
        {"left on the first page", [](NewsPanel* p) { p->m_LeftBtn->Press(); }, 0},
        {"right", [](NewsPanel* p) { p->m_RightBtn->Press(); }, 1},
        {"right", [](NewsPanel* p) { p->m_RightBtn->Press(); }, 2},
        {"right on the last page", [](NewsPanel* p) { p->m_RightBtn->Press(); }, 2},
        {"left", [](NewsPanel* p) { p->m_LeftBtn->Press(); }, 1},
        {"the first toggle", [](NewsPanel* p) { p->PageToggles()[0]->SetIsOn(true); }, 0},
        {"the last toggle", [](NewsPanel* p) { p->PageToggles()[2]->SetIsOn(true); }, 2},
    };
    for (const Step& s : steps) {
        s.act(pager);
        EXPECT_EQ(pager->NewsIndex(), s.page) << s.what;
        // The page number picks the letter: page 2 gives "text c". Index, visible text and toggle
        // are compared at each step, as they could drift apart.
        EXPECT_EQ(Shown(pager), (std::vector<std::string>{std::string("text ") + "abc"[s.page]})) << s.what;
        EXPECT_EQ(TogglesOn(pager), (std::vector<int>{s.page})) << s.what;
    }
}

TEST_F(NewsPagerTest, WithOneItemTheArrowsDoNothingAndItsToggleIsOn) {
    SetNews({{Piece(NewsContentEnum::Text, "only")}});
    NewsPanel* pager = Show(MakePager());
    // The handlers are called directly and not through the buttons, so their own bounds are what
    // keeps the page at 0.
    pager->OnButtonLeft();
    pager->OnButtonRight();
    EXPECT_EQ(pager->NewsIndex(), 0);
    EXPECT_EQ(Shown(pager), (std::vector<std::string>{"text only"}));
    EXPECT_EQ(TogglesOn(pager), (std::vector<int>{0}));
}

// Only plain http addresses are opened, and the pager stays up behind them. A redirect closes the
// pager in all three cases but asks for a screen only for the shop: the index panel and an empty
// name just close it. Other texts, including an http one with a control character, do nothing.
TEST_F(NewsPagerTest, LinksOpenPlainHttpOrRedirectToTheShopOnly) {
    struct Case {
        std::string text;
        bool stillShown;
        std::vector<std::string> opened;
        std::vector<std::string> screens;
    } cases[] = {
        {"http://news.example/a", true, {"http://news.example/a"}, {}},
        {"https://news.example/a", true, {}, {}},
        {"", true, {}, {}},
        {"ftp://x", true, {}, {}},
        {"redirect:ShopPanel", false, {}, {"ShopPanel"}},
        {"redirect:IndexPanel", false, {}, {}},
        {"redirect:", false, {}, {}},
        {"http://bad\x01", true, {}, {}},
    };
    for (const Case& c : cases) {
        app.reset();  // each case in a fresh run: its own record of opened addresses
        // SetUp assigns a new application, which would be built while the old one still lived. The
        // reset just before keeps two from existing at once.
        SetUp();
        SetNews({{Piece(NewsContentEnum::Text, "t")}});
        NewsPanel* pager = Show(MakePager());
        pager->HandleLink(c.text);
        EXPECT_EQ(pager->IsDisplay(), c.stillShown) << c.text;
        EXPECT_EQ(engine::Application::openedURLs(), c.opened) << c.text;
        EXPECT_EQ(middle->shown, c.screens) << c.text;
    }
}

TEST_F(NewsPagerTest, PressingAPictureRunsItsLinkAction) {
    SetNews({{Piece(NewsContentEnum::Image, "redirect:ShopPanel", 24)}});
    NewsPanel* pager = Show(MakePager());
    ASSERT_EQ(pager->Pages()[0].size(), 1u);
    // The picture's Url begins with http, so reaching the shop shows that the press acts on the
    // piece's text.
    ASSERT_TRUE(pager->Pages()[0][0].m_UI->GetComponent<engine::Button>()->Press());
    EXPECT_FALSE(pager->IsDisplay());
    EXPECT_EQ(middle->shown, (std::vector<std::string>{"ShopPanel"}));
    EXPECT_EQ(pager->GetUIPanel("IndexPanel")->gameObject()->GetName(), "IndexPanel") << "inactive screens are found";
    // An unknown name gives null, so a caller has to check the result before using it.
    EXPECT_EQ(pager->GetUIPanel("Nowhere"), nullptr);
}

TEST_F(NewsPagerTest, ShownOncePerRunAlsoByALaterPagerObject) {
    // These two refusals must not use up the one showing of the run: the pager made after them,
    // with a real list, may still display.
    EXPECT_FALSE(MakePager()->CanDisplay()) << "no list";
    SetNews({});
    EXPECT_FALSE(MakePager()->CanDisplay()) << "an empty list";
    SetNews({{Piece(NewsContentEnum::Text, "t")}});
    NewsPanel* first = MakePager();
    ASSERT_TRUE(first->CanDisplay());
    // The first pager is shown and closed. The record of that has to outlive the object, since the
    // next pager is a new component that was never displayed itself.
    Show(first)->Hide();
    NewsPanel* later = MakePager();  // the main menu loaded again, after a battle
    EXPECT_FALSE(later->CanDisplay());
    EXPECT_TRUE(later->Pages().empty());
}

// Pages are built from the list of their moment; a longer list that
// replaces it later must not lead past the built pages.
TEST_F(NewsPagerTest, AListReplacedByALongerOneNeverReachesPastTheBuiltPages) {
    using E = NewsContentEnum;
    // Two pages are built, then the manager's list grows to four. Targets 2 and 3 are valid in the
    // new list but have no page, so the built pages must set the limit; 2 is the first index past
    // them.
    SetNews({{Piece(E::Text, "a")}, {Piece(E::Text, "b")}});
    NewsPanel* pager = Show(MakePager());
    SetNews({{Piece(E::Text, "1")}, {Piece(E::Text, "2")}, {Piece(E::Text, "3")}, {Piece(E::Text, "4")}});
    struct Case {
        int from, to, page;
    } cases[] = {{0, 3, 0}, {0, 2, 0}, {0, -1, 0}, {0, 1, 1}, {1, 0, 0}};
    for (const Case& c : cases) {
        // Each case first goes to its own starting page, so the result doesn't depend on where the
        // case before ended. A refused target must leave that page up.
        pager->UpdateNewsContent(c.from, true);
        pager->UpdateNewsContent(c.to, true);
        EXPECT_EQ(pager->NewsIndex(), c.page) << c.from << " to " << c.to;
        // The letters come from the old list. A page filled again from the new one would show a
        // digit.
        EXPECT_EQ(Shown(pager), (std::vector<std::string>{std::string("text ") + "ab"[c.page]})) << c.from << " to " << c.to;
        EXPECT_EQ(TogglesOn(pager), (std::vector<int>{c.page}));
    }
    // The last case ended on page 0, so the first press reaches page 1 and the second must stop
    // there, although the list now has four items.
    pager->OnButtonRight();
    pager->OnButtonRight();
    EXPECT_EQ(pager->NewsIndex(), 1);
}

}  // namespace
