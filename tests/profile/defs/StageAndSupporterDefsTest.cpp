/*
 * Checks what stages, chapters, supporters and NPCs derive from their plain fields: names,
 * colours, rewards, quality limits and the boss mark. No text table is set up, so an expected name
 * is the missing form of the group and id that the code should ask for. Stages are built by the
 * local helper and reach a table only where a test assigns one, while supporters go through the
 * profile's table.
 */
#include <gtest/gtest.h>

#include "engine/math/Color32.h"
#include "foundation/text/TextResLang.h"
#include "profile/defs/NPCInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "tests/profile/ProfileFixture.h"

namespace profile_test {
namespace {

using G = TextResGroupEnum;

class StageDefs : public ProfileFixture {
protected:
    // Sets the fields that names may draw on to fixed values. The stage is not placed in a table,
    // so one id can be used for many stages.
    StageInfo* Stage(int32_t id, StageType type, int hard = 0) {
        auto* s = engine::GameObject::Create("Stage" + std::to_string(id))->AddComponent<StageInfo>();
        s->stageId = id;
        s->stageType = type;
        s->hardMode = hard;
        s->chapterNameId = 2;
        s->chapterStageNumber = 5;
        return s;
    }
};

TEST_F(StageDefs, StageTablesLookUpById) {
    auto* table = engine::GameObject::Create("Stages")->AddComponent<StageInfoRes>();
    StageInfo* first = Stage(601, StageType::Normal);
    // Slot 0 is id 601 and slot 1 is a hole at 602; 600 and 603 lie just outside the array.
    table->stageInfoArray = {first, nullptr};
    EXPECT_EQ(table->getStage(600), nullptr);
    EXPECT_EQ(table->getStage(601), first);
    EXPECT_EQ(table->getStage(602), nullptr);
    EXPECT_EQ(table->getStage(603), nullptr);
    auto* chapters = engine::GameObject::Create("Chapters")->AddComponent<ChapterInfoRes>();
    EXPECT_EQ(chapters->firstChapterId, 401);
    EXPECT_EQ(chapters->getChapter(401), nullptr);
}

TEST_F(StageDefs, NamesAndColoursFollowTheKindAndMode) {
    struct Case {
        StageType type;
        int hard;
        std::string name;
        engine::Color color;
    };
    const engine::Color white(1, 1, 1, 1), cyan(0, 1, 1, 1), grey(0.5f, 0.5f, 0.5f, 1);
    // The expected orange goes through the engine's own conversion from bytes, so no fraction has
    // to be written by hand.
    const engine::Color orange = engine::Color(engine::Color32(250, 113, 3, 255));
    // Without a text table each text is its missing form, which names the group and id used.
    auto missing = [](G g, int id) { return TextResLang::MissingText(g, id); };
    // For normal and ladder stages the mode decides: mode 0 gives text 21 in white, and modes 1
    // and 2 both give text 20 in orange. The timed boss and star challenges keep their own text
    // and cyan even with mode 1.
    const Case cases[] = {
        {StageType::Normal, 0, missing(G::Extra, 21), white},
        {StageType::Normal, 1, missing(G::Extra, 20), orange},
        {StageType::LadderFight, 2, missing(G::Extra, 20), orange},
        {StageType::BossChallenge, 0, missing(G::Extra, 19), cyan},
        {StageType::TimedBossChallenge, 1, missing(G::Extra, 24), cyan},
        {StageType::CharacterDemonstration, 0, missing(G::Extra, 26), grey},
        {StageType::FriendChallenge, 0, missing(G::Extra, 38), white},
        {StageType::DefenseChallenge, 0, missing(G::Extra, 47), white},
        {StageType::StarChallenge, 1, missing(G::Extra, 5), cyan},
        {StageType::WorldBossChallenge, 0, missing(G::UIText, 171), white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        StageInfo* s = Stage(601, c.type, c.hard);
        EXPECT_EQ(s->DisplayName(), c.name);
        EXPECT_EQ(s->DisplayColor(), c.color);
    }
    EXPECT_FALSE(StageInfo::IsWorldBossStage(nullptr));
    EXPECT_TRUE(StageInfo::IsConstellationStage(Stage(621, StageType::StarChallenge)));
    // The two boss challenge kinds are kept apart: a timed one does not count as a plain one.
    EXPECT_FALSE(StageInfo::IsBossChallengeStage(Stage(622, StageType::TimedBossChallenge)));
    EXPECT_TRUE(StageInfo::IsTimedBossChallengeStage(Stage(623, StageType::TimedBossChallenge)));

    StageStarInfo star;
    star.starType = StarTypeEnum::NO_SKILL_USED;
    EXPECT_EQ(star.DisplayName(), missing(G::StageQuestDesc, 6));
}

TEST_F(StageDefs, ChapterRewardsComeFromTheFirstGroupOfTheModeLongEnough) {
    auto* c = engine::GameObject::Create("Chapter")->AddComponent<ChapterInfo>();
    auto rec = [] { return std::make_shared<RewardItemRec>(); };
    const auto a = rec(), b = rec(), hard = rec();
    // Each group holds a mode and its rewards, and groups may share a mode. Reward 0 of mode 0
    // comes from the first group, which has one entry; reward 1 needs the second group. Index 3 is
    // past the end of both, and mode 2 has no group, so those give null.
    c->stageModeArray = {{0, {}, {a}}, {0, {}, {rec(), b, rec()}}, {1, {}, {hard, rec(), rec()}}};
    EXPECT_EQ(c->GetRewardItem(0, 0), a);
    EXPECT_EQ(c->GetRewardItem(0, 1), b);  // the first group is too short
    EXPECT_EQ(c->GetRewardItem(1, 0), hard);
    EXPECT_EQ(c->GetRewardItem(0, 3), nullptr);
    EXPECT_EQ(c->GetRewardItem(2, 0), nullptr);
}

TEST_F(StageDefs, SupporterQualitiesAndBossNpcs) {
    // Pairs of default and highest quality: defaults 0 to 3 can rise to a fixed limit, 2 for
    // default 0 and 3 for the others, while 4 and 5 are already at their highest.
    const std::pair<int, int> qualities[] = {{0, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 4}, {5, 5}};
    for (auto [def, max] : qualities) {
        SupporterInfo* s = Supporter(3001);
        s->defaultQuality = def;
        EXPECT_EQ(s->MaxQuality(), max) << def;
        EXPECT_EQ(s->DefaultQuality(), def);
    }
    auto* npc = engine::GameObject::Create("Npc")->AddComponent<NPCInfo>();
    EXPECT_FALSE(npc->isBossType());
    EXPECT_FALSE(npc->cardGraphicNeedLoaded());
    // A unique name is what marks an NPC as a boss; without one it is an ordinary NPC.
    npc->charUniqueNameId = 7;
    EXPECT_TRUE(npc->isBossType());
}

}  // namespace
}  // namespace profile_test
