// The owned list and the unlock view over a profile made in code: the
// build, the fade messages, grants, unlocks, shard changes, taps and the
// channel's hidden characters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/ui/Button.h"
#include "foundation/config/GameConfig.h"
#include "profile/services/ConnectionManager.h"
#include "progression/lists/UICharacterPanel.h"
#include "progression/lists/UICharacterUnlockViewPanel.h"
#include "ui/popups/MenuWalkReport.h"

namespace {

using progression_test::Child;

class ListsTest : public progression_test::BoxesTest {
protected:
    void SetUp() override {
        BoxesTest::SetUp();
        m_Build = GameConfig::GameBuildTarget;
        GameConfig::GameBuildTarget = GameConfig::BuildTarget::DEBUG;
        Profile();
        MenuWalkReport::Listen([this](const std::string& line) { m_Lines.push_back(line); });
    }
    void TearDown() override {
        MenuWalkReport::Listen(nullptr);
        GameConfig::GameBuildTarget = m_Build;
        BoxesTest::TearDown();
    }
    // A screen object with the list on a child, its grid and an inactive
    // box template with a button.
    template <class T>
    T* Screen(engine::Ref<engine::Transform> T::*grid) {
        engine::GameObject* screen = engine::GameObject::Create<engine::RectTransform>("Screen");
        screen->SetActive(false);
        engine::GameObject* host = engine::GameObject::Create<engine::RectTransform>("List", screen->transform());
        auto* list = host->AddComponent<T>();
        engine::GameObject* slotGo = engine::GameObject::Create<engine::RectTransform>("Slot", host->transform());
        slotGo->SetActive(false);
        slotGo->AddComponent<engine::Button>();
        auto* slot = slotGo->AddComponent<UICharSelectBox>();
        slot->m_ShardText = Child(slot, "Shards")->AddComponent<engine::UIText>();
        list->m_CharSelectBoxTemplate = slot;
        list->*grid = engine::GameObject::Create<engine::RectTransform>("Grid", host->transform())->transform();
        m_Screen = screen;
        return list;
    }
    void Start() {
        m_Screen->SetActive(true);
        Frame();
    }
    static std::vector<int32_t> Ids(const UICharListPanel& list) {
        std::vector<int32_t> ids;
        for (const UICharSelectBox* b : list.Boxes()) ids.push_back(b->m_CharInfo()->charInfoId);
        return ids;
    }
    static std::vector<std::string> Shards(const UICharListPanel& list) {
        std::vector<std::string> out;
        for (const UICharSelectBox* b : list.Boxes()) out.push_back(b->m_ShardText->text());
        return out;
    }

    GameConfig::BuildTarget m_Build{};
    engine::GameObject* m_Screen = nullptr;
    std::vector<std::string> m_Lines;  // the reporter's lines
};

TEST_F(ListsTest, OwnedListSortsAtFadeInAndTakesNewCharactersAtOnce) {
    CharInfo* a = Def(1001);
    CharInfo* b = Def(1002);
    CharInfo* c = Def(1003);
    m_Inv->addCharAttrib(a, 1, 0, 1, false);
    m_Inv->addCharAttrib(b, 1, 0, 1, false);
    auto* list = Screen<UICharacterPanel>(&UICharacterPanel::m_CharOwnedSlotGrid);
    Start();
    EXPECT_EQ(Ids(*list), (std::vector<int32_t>{1001, 1002})) << "built in owned order, unsorted";
    EXPECT_FALSE(list->Grid()->gameObject()->activeSelf()) << "hidden until the first fade-in";
    EXPECT_TRUE(m_Lines.empty()) << "no sort yet";

    list->FadeInFinish();
    EXPECT_TRUE(list->Grid()->gameObject()->activeSelf());
    EXPECT_EQ(Ids(*list), (std::vector<int32_t>{1002, 1001})) << "all else equal: the higher id first";
    EXPECT_EQ(m_Lines, (std::vector<std::string>{"box: List 0 1002 level= shards=0/20 fill=0.00 marks=-",
                                                 "box: List 1 1001 level= shards=0/20 fill=0.00 marks=-"}))
        << "one line per box after a shown sort (the template has no level, bar or marks)";

    // Hidden: the grid leaves its parent, then a grant adds its box at once,
    // unsorted until the next fade-in puts the grid back in its place.
    engine::Transform* parent = list->Grid()->parent();
    const int index = list->Grid()->GetSiblingIndex();
    list->FadeOutStart();
    EXPECT_EQ(list->Grid()->parent(), nullptr);
    EXPECT_FALSE(list->Grid()->gameObject()->activeSelf());
    m_Inv->addCharAttrib(c, 1, 0, 1, true);
    EXPECT_EQ(Ids(*list), (std::vector<int32_t>{1002, 1001, 1003}));
    list->FadeInFinish();
    EXPECT_EQ(list->Grid()->parent(), parent);
    EXPECT_EQ(list->Grid()->GetSiblingIndex(), index);
    EXPECT_EQ(Ids(*list), (std::vector<int32_t>{1003, 1002, 1001}));

    // A character already listed adds nothing; a tap raises its id.
    m_Inv->forceUpdateCharAttrib(1002);
    EXPECT_EQ(list->Boxes().size(), 3u);
    std::vector<int32_t> tapped;
    list->selectedChangedEvent.AddListener(engine::Delegate<void(int32_t)>([&](int32_t id) { tapped.push_back(id); }));
    ASSERT_TRUE(list->Boxes()[1]->gameObject()->GetComponent<engine::Button>()->Press());
    EXPECT_EQ(tapped, (std::vector<int32_t>{1002}));
}

TEST_F(ListsTest, UnlockViewListsWhatIsNotOwnedAndDropsUnlockedAtOnce) {
    CharInfo* owned = Def(1001);
    CharInfo* merged = Def(1002);
    merged->charType = CharType::Composition;
    Def(1003);
    CharInfo* later = Def(1004);
    later->sortOrderOverride = 1;
    m_Inv->addCharAttrib(owned, 1, 0, 1, false);
    auto* list = Screen<UICharacterUnlockViewPanel>(&UICharacterUnlockViewPanel::m_CharNotOwnedSlotGrid);
    Start();
    EXPECT_TRUE(list->m_Inited);
    list->FadeInFinish();
    EXPECT_EQ(Ids(*list), (std::vector<int32_t>{1004, 1003}));
    EXPECT_TRUE(list->Boxes()[0]->IsLocked());

    UICharSelectBox* gone = list->Boxes()[0];
    m_Inv->addCharAttrib(later, 1, 0, 1, true);
    EXPECT_EQ(Ids(*list), (std::vector<int32_t>{1003}));
    EXPECT_FALSE(gone->gameObject()->activeSelf());
    EXPECT_EQ(gone->transform()->parent(), nullptr);
    ASSERT_FALSE(m_Lines.empty());
    EXPECT_EQ(m_Lines.back().substr(0, 13), "box: List 0 1");

    std::vector<int32_t> tapped;
    list->unlockCharEvent.AddListener(engine::Delegate<void(int32_t)>([&](int32_t id) { tapped.push_back(id); }));
    ASSERT_TRUE(list->Boxes()[0]->gameObject()->GetComponent<engine::Button>()->Press());
    EXPECT_EQ(tapped, (std::vector<int32_t>{1003}));
}

TEST_F(ListsTest, ShardGainRedrawsOnlyItsCharacterThenSorts) {
    CharInfo* a = Def(1001);  // the fixture's shard item
    CharInfo* b = Def(1002, 1, false);
    b->shardItem = Item(4300, InvItemClass::MATERIAL, 9999);
    auto* list = Screen<UICharacterUnlockViewPanel>(&UICharacterUnlockViewPanel::m_CharNotOwnedSlotGrid);
    Start();
    list->FadeInFinish();
    EXPECT_EQ(Ids(*list), (std::vector<int32_t>{1002, 1001}));
    // Written behind the list's back: only a change event of its item
    // redraws a box.
    m_Inv->addInvItemQty(b->shardItem.Get(), 3);
    const size_t lines = m_Lines.size();
    m_Inv->addInvItemQty(a->shardItem.Get(), 10);
    EXPECT_EQ(m_Lines.size(), lines + 2) << "a shown list reports its sort";
    EXPECT_EQ(Ids(*list), (std::vector<int32_t>{1001, 1002})) << "100 % first";
    EXPECT_EQ(Shards(*list), (std::vector<std::string>{"10/10", "3/10"}));
}

// The list remembers its boxes between sorts; whatever moves, adds or takes
// away children behind its back, a sort reads the grid as it stands: the
// boxes sorted into the first places, any other child after them.
TEST_F(ListsTest, SortReadsTheGridAsItStandsWhateverChangedIt) {
    for (int32_t id : {1001, 1002, 1003, 1004}) m_Inv->addCharAttrib(Def(id), 1, 0, 1, false);
    auto* list = Screen<UICharacterPanel>(&UICharacterPanel::m_CharOwnedSlotGrid);
    Start();
    list->FadeInFinish();
    engine::Transform* grid = list->Grid();
    // The grid's children as the engine holds them: a box's id, 0 for a child without one.
    auto children = [grid] {
        std::vector<int32_t> ids;
        for (size_t i = 0; i < grid->childCount(); ++i) {
            const auto* box = grid->GetChild(i)->gameObject()->GetComponent<UICharSelectBox>();
            ids.push_back(box ? box->m_CharInfo()->charInfoId : 0);
        }
        return ids;
    };
    ASSERT_EQ(children(), (std::vector<int32_t>{1004, 1003, 1002, 1001}));

    grid->GetChild(0)->SetAsLastSibling();
    grid->GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(Ids(*list), (std::vector<int32_t>{1002, 1001, 1004, 1003})) << "moved behind its back";
    list->SortGroup();
    EXPECT_EQ(children(), (std::vector<int32_t>{1004, 1003, 1002, 1001}));

    // A child that is not a box stays behind the sorted boxes.
    engine::GameObject::Create<engine::RectTransform>("Spacer", grid)->transform()->SetAsFirstSibling();
    grid->GetChild(4)->SetAsFirstSibling();
    list->SortGroup();
    EXPECT_EQ(children(), (std::vector<int32_t>{1004, 1003, 1002, 1001, 0}));

    // A box component destroyed on its own object: that child is no box any more.
    UICharSelectBox* first = list->Boxes()[0];
    engine::Object::Destroy(first);
    EXPECT_EQ(Ids(*list), (std::vector<int32_t>{1003, 1002, 1001}));
    Frame();
    list->SortGroup();
    EXPECT_EQ(Ids(*list), (std::vector<int32_t>{1003, 1002, 1001}));
    EXPECT_EQ(grid->GetChild(3)->gameObject()->GetComponent<UICharSelectBox>(), nullptr);

    // A box added behind the list's back (a copy of one of its boxes) is sorted too.
    UICharSelectBox* copy = engine::Instantiate(list->Boxes()[2], grid);
    copy->SetByCharAttrib(m_Inv->getCharAttrib(1004));
    list->SortGroup();
    EXPECT_EQ(Ids(*list), (std::vector<int32_t>{1004, 1003, 1002, 1001}));
}

TEST_F(ListsTest, ChannelListHidesCharactersOutsideTheDebugBuild) {
    for (int32_t id : {1001, 1002}) Def(id);
    ConnectionManager::Instance()->CharInfoLimitDataList = std::vector<CharInfoLimitData>{{1002}};
    struct Case {
        GameConfig::BuildTarget build;
        std::vector<int32_t> ids;
    } cases[] = {{GameConfig::BuildTarget::DEBUG, {1002, 1001}}, {GameConfig::BuildTarget::PAVIK_CHANNEL_4, {1001}}};
    for (const Case& c : cases) {
        GameConfig::GameBuildTarget = c.build;
        auto* list = Screen<UICharacterUnlockViewPanel>(&UICharacterUnlockViewPanel::m_CharNotOwnedSlotGrid);
        Start();
        list->FadeInFinish();
        EXPECT_EQ(Ids(*list), c.ids);
        // Read once: a later change of the list changes nothing.
        ConnectionManager::Instance()->CharInfoLimitDataList.reset();
        list->FadeInFinish();
        EXPECT_EQ(Ids(*list), c.ids);
        ConnectionManager::Instance()->CharInfoLimitDataList = std::vector<CharInfoLimitData>{{1002}};
    }
    ConnectionManager::Instance()->CharInfoLimitDataList.reset();
}

TEST_F(ListsTest, MissingGridOrTemplateIsOneErrorAndAnEmptyScreen) {
    Def(1001);
    engine::LogCapture log;
    auto* list = Screen<UICharacterUnlockViewPanel>(&UICharacterUnlockViewPanel::m_CharNotOwnedSlotGrid);
    list->m_CharSelectBoxTemplate = engine::Ref<UICharSelectBox>();
    Start();
    list->FadeInFinish();
    EXPECT_TRUE(list->Boxes().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
