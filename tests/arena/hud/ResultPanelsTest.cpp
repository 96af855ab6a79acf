#include <gtest/gtest.h>

#include <any>
#include <string>

#include "arena/hud/results/UISkillIconSlot.h"
#include "arena/hud/results/UIWinInfoSlot.h"
#include "tests/arena/hud/ResultFixture.h"

namespace {

using arena_hud::ResultFixture;

class ResultPanelsTest : public ::testing::Test, public ResultFixture {};

TEST_F(ResultPanelsTest, TextAndPictureRowsShowOnlyTheirOwnKindOfItem) {
    auto* info = Object("Info")->AddComponent<Zestrun::UIWinInfoSlot>();
    info->m_InfoText = Text("InfoText");
    auto* skill = Object("Skill")->AddComponent<Zestrun::UISkillIconSlot>();
    skill->m_SkillIcon = Picture("SkillIcon");

    info->SetIndex(2);
    info->SetupSlot(std::string("Win 3 rounds"));
    EXPECT_EQ(info->m_InfoText->text(), "Win 3 rounds");
    EXPECT_EQ(info->Index(), 2);
    info->SetupSlot(7);
    EXPECT_EQ(info->m_InfoText->text(), "Win 3 rounds") << "not a string: the text is kept";
    EXPECT_EQ(std::any_cast<int>(info->m_SlotData), 7) << "the base keeps any item";

    skill->SetupSlot(engine::Ref<engine::Sprite>(face));
    EXPECT_EQ(skill->m_SkillIcon->sprite(), face);
    skill->SetupSlot(std::string("no picture"));
    EXPECT_EQ(skill->m_SkillIcon->sprite(), face) << "not a picture: the picture is kept";

    // An empty item deactivates the row, as every list row does.
    info->SetupSlot(std::any());
    EXPECT_FALSE(info->gameObject()->activeSelf());
}

}  // namespace
