// The item search screen of the menu scene as authored, on the content's
// item and stage tables: the count after a grant, and the go and close
// buttons clicked through the UI tree.

#include "../main/MainMenuFixture.h"
#include "StageFixture.h"

#include "engine/ui/UIDriver.h"
#include "menus/stage/UIInvItemSearchPanel.h"

namespace menus_test {
namespace {

// Runs the item search panel inside the loaded menu scene, with the stage, chapter and item tables
// read from resources. Each test calls Open first, since that sets m_Search, and then Search,
// which hands over an item and activates the panel. The stage buttons are read back as stage ids,
// and clicks go by UI path instead of calling the handlers. After a go click the tests wait on
// Showing until the menu's middle panel has changed.
constexpr const char* kSearch = "/2DCanvas/ItemSearchPanel";

class ItemSearchScene : public MainMenuFixture {
public:
    void SetUp() override {
        LinkUnitTypes();
        MainMenuFixture::SetUp();
    }
    // The menu on a new profile over the content's tables, ready and faded in.
    void Open() {
        // The tables go into the profile before the menu is loaded, so the menu comes up with them
        // in place.
        MakeProfile([](Inventory& inv) {
            inv.stageInfoRes = engine::Ref<StageInfoRes>(engine::Resources::Load<StageInfoRes>("Data/StageInfoRes"));
            inv.chapterInfoRes = engine::Ref<ChapterInfoRes>(engine::Resources::Load<ChapterInfoRes>("Data/ChapterInfoRes"));
            inv.invItemInfoRes = engine::Ref<InvItemInfoRes>(engine::Resources::Load<InvItemInfoRes>("Data/InvItemInfoRes"));
        });
        LoadMenuReady();
        // A result below 0 means the condition was not met. A fade object that is gone counts as
        // finished, just like an inactive one.
        ASSERT_GE(FramesUntil([] {
                      const engine::GameObject* fade = engine::UIDriver::Find("/2DCanvas/FadeOut");
                      return !fade || !fade->activeInHierarchy();
                  }),
                  0);
        engine::Transform* t = m_Scene->transform()->Find("ItemSearchPanel");
        ASSERT_NE(t, nullptr);
        m_Search = t->gameObject()->GetComponent<UIInvItemSearchPanel>();
        ASSERT_NE(m_Search, nullptr);
    }
    InvItemInfo* ContentItem(const char* path) const {
        engine::Transform* t = m_Inv->invItemInfoRes->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<InvItemInfo>() : nullptr;
    }
    // Opens the screen on the item as the caller does, and lets a frame pass.
    void Search(const InvItemInfo* item, int amount) {
        // The item is stored before the panel is activated, because enabling builds the screen
        // from the stored item.
        m_Search->SetItemInfo(item->itemId, amount);
        m_Search->gameObject()->SetActive(true);
        Step();
    }
    std::vector<int> ButtonStages() const {
        std::vector<int> ids;
        // Inactive buttons are included, and one without a stage reads as 0, so it fails the
        // comparison instead of going unnoticed.
        for (UIStageBtn* b : m_Search->m_DropStageParent->GetComponentsInChildren<UIStageBtn>(true))
            ids.push_back(b->stageInfo() ? b->stageInfo()->stageId : 0);
        return ids;
    }
    void Click(const std::string& path) {
        const engine::UIPressResult press = engine::UIDriver::Click(path);
        ASSERT_TRUE(press.ok) << path << ": " << press.error;
    }
    bool Showing(const std::string& name) const {
        return NameOf(m_Middle->ShowingPanel()) == name && Ready(m_Middle->ShowingPanel());
    }

    UIInvItemSearchPanel* m_Search = nullptr;
};

TEST_F(ItemSearchScene, TheCountFollowsAGrantAndGoOpensTheStageScreenOnTheDroppingStage) {
    // Capturing starts before Open, so errors logged while the menu loads count as well.
    engine::LogCapture log;
    Open();
    InvItemInfo* ore = ContentItem("Materials/WeaponOre");
    ASSERT_NE(ore, nullptr);
    Search(ore, 3);
    EXPECT_EQ(m_Search->m_ItemName->text(), ore->DisplayName());
    EXPECT_EQ(m_Search->m_ItemCount->text(), "0/3");
    EXPECT_EQ(ButtonStages(), std::vector<int>{601});
    EXPECT_TRUE(engine::UIDriver::Find(std::string(kSearch) + "/StageGroup")->activeInHierarchy());

    // The count goes from 0/3 to 2/3 with no Step in between, so the grant itself has to refresh
    // it.
    m_Inv->addInvItemQty(ore, 2);
    EXPECT_EQ(m_Search->m_ItemCount->text(), "2/3");

    Click(std::string(kSearch) + "/StageGroup/GoButton");
    EXPECT_FALSE(m_Search->gameObject()->activeSelf());
    ASSERT_GE(FramesUntil([&] { return Showing("StagePanel"); }), 0);
    ASSERT_TRUE(m_Inv->battleStageInfo);
    EXPECT_EQ(m_Inv->battleStageInfo->stageId, 601);
    const auto* stages = Find<UIStagePanel>("2DCanvas/MiddlePanel/StagePanel");
    ASSERT_NE(stages, nullptr);
    EXPECT_TRUE(stages->m_StageReadyPanel->gameObject()->activeInHierarchy());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ItemSearchScene, AnItemOfABossChallengeOnlyLeadsToTheBossChallengeScreenAndCloseCloses) {
    Open();
    InvItemInfo* core = ContentItem("Materials/HpGemCore");
    ASSERT_NE(core, nullptr);
    Search(core, 4);
    EXPECT_EQ(ButtonStages(), std::vector<int>{611});  // locked at king level 1, still the target
    Click(std::string(kSearch) + "/StageGroup/GoButton");
    ASSERT_GE(FramesUntil([&] { return Showing("BossChallengePanel"); }), 0);
    // The boss challenge route only opens its screen; unlike the stage route above, it leaves no
    // battle stage chosen.
    EXPECT_FALSE(m_Inv->battleStageInfo);

    Search(core, 4);
    Click(std::string(kSearch) + "/CloseButton");
    EXPECT_FALSE(m_Search->gameObject()->activeSelf());
}

}  // namespace
}  // namespace menus_test
