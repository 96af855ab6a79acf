// The lobby's boss model on the real unit template and the content pack's
// definitions (the lobby's other displays left out): a fresh load, a failed one, a load in progress elsewhere, a
// second routine taking over, the copy gone while it prepares, and a
// deactivation cutting the load.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/campaign/DynLoadedRes.h"
#include "combat/unit/Unit.h"
#include "engine/core/app/Log.h"
#include "profile/records/CharAttrib.h"
#include "tests/social/worldboss/WorldBossFixture.h"
#include "ui/popups/MenuWalkReport.h"

namespace worldboss_test {
namespace {

class WorldBossModelTest : public WorldBossFixture {
protected:
    // A lobby object (inactive until `Show`) over a stage 1001 whose boss is `boss`.
    UIWorldBossPanel* Lobby(CharInfo* boss, float scale = 1.5f) {
        engine::GameObject* tables = engine::GameObject::Create("Stages");
        auto* res = tables->AddComponent<StageInfoRes>();
        auto* stage = engine::GameObject::Create("WorldBoss", tables->transform())->AddComponent<StageInfo>();
        stage->stageId = UIWorldBossPanel::WORLD_BOSS_STAGE_ID;
        stage->stageType = StageType::WorldBossChallenge;
        stage->bossModelInfo = boss;
        stage->modelScale = scale;
        res->firstStageId = stage->stageId;
        res->stageInfoArray = {engine::Ref<StageInfo>(stage)};
        m_Inv->stageInfoRes = res;
        engine::GameObject* go = engine::GameObject::Create("Lobby");
        go->SetActive(false);
        go->SetLayer(5);
        auto* lobby = go->AddComponent<UIWorldBossPanel>();
        lobby->m_BossModelBase = engine::GameObject::Create("Base", go->transform())->transform();
        lobby->m_BossName = engine::GameObject::Create<engine::RectTransform>("Name", go->transform())->AddComponent<engine::UIText>();
        engine::GameObject* unit = engine::Resources::Load("Combat/Units/Robot");
        lobby->m_UnitTemplate = engine::Ref<Unit>(unit ? unit->GetComponent<Unit>() : nullptr);
        return lobby;
    }
    static int Models(const UIWorldBossPanel* l) { return static_cast<int>(l->m_BossModelBase->childCount()); }
    // References held on the definition's model, and whether its load runs.
    static int Held(CharInfo* info) {
        DynLoadedRes* model = info->modelPrefabRef.Get();
        return model ? model->getLoadVars()->loadRefCount : 0;
    }
    static bool Loading(CharInfo* info) {
        DynLoadedRes* model = info->modelPrefabRef.Get();
        return model && model->isLoadResInProgress();
    }
    int UntilShown(UIWorldBossPanel* l) { return FramesUntil([&] { return l->m_BossModelShown; }); }
};

TEST_F(WorldBossModelTest, AFreshLoadStandsTheBossScaledOnTheLobbysLayerOnce) {
    WorldBossProfile();
    CharInfo* boss = Copy("Guardian", 9401, "Boss9401");
    UIWorldBossPanel* lobby = Lobby(boss);
    engine::LogCapture log;
    lobby->gameObject()->SetActive(true);
    ASSERT_GE(UntilShown(lobby), 0);
    EXPECT_EQ(Models(lobby), 1);
    engine::GameObject* model = lobby->m_BossUnitTransform.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_EQ(model->transform()->localScale(), engine::Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_FLOAT_EQ(model->transform()->localPosition().y, 2.4f - boss->bodyHeight);
    EXPECT_EQ(model->layer(), 5);
    EXPECT_EQ(lobby->m_BossName->text(), boss->DisplayName());
    EXPECT_TRUE(lobby->m_bossCharAttribLoadRes);
    EXPECT_EQ(Held(boss), 1);

    // Hidden and shown again: the model stays, nothing is loaded twice.
    lobby->gameObject()->SetActive(false);
    lobby->gameObject()->SetActive(true);
    Step(5);
    EXPECT_EQ(lobby->m_BossUnitTransform.Get(), model);
    EXPECT_EQ(Held(boss), 1);
    engine::Object::Destroy(lobby->gameObject());
    Step();
    EXPECT_EQ(Held(boss), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "dynload"), 0);
}

TEST_F(WorldBossModelTest, LoadsThatCannotStandLeaveTheLobbyWithoutModel) {
    WorldBossProfile();
    struct Case {
        const char* what;
        bool broken;      // the model cannot be found
        bool elsewhere;   // another holder's load is under way
        const char* error;
    };
    const Case cases[] = {
        {"failed", true, false, "but failed"},
        {"in progress elsewhere", false, true, "but in progress"},
    };
    int32_t id = 9410;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharInfo* boss = c.broken ? Broken(++id) : Slow(++id);
        std::shared_ptr<CharAttrib> other;
        engine::Routine otherLoad;
        if (c.elsewhere) {
            other = CharAttrib::createCharAttrib(boss);
            otherLoad = other->loadRes();
            otherLoad.MoveNext();
            ASSERT_TRUE(Loading(boss));
        }
        UIWorldBossPanel* lobby = Lobby(boss);
        engine::LogCapture log;
        std::vector<std::string> lines;
        MenuWalkReport::Listen([&](const std::string& line) { lines.push_back(line); });
        lobby->gameObject()->SetActive(true);
        Step(30);
        MenuWalkReport::Listen(nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.error), 1);
        EXPECT_EQ(lines, std::vector<std::string>{"worldboss: boss " + boss->DisplayName() + " model none"});
        EXPECT_EQ(Models(lobby), 0);
        EXPECT_FALSE(lobby->m_BossModelShown);
        EXPECT_FALSE(lobby->m_bossCharAttribLoadRes);
        EXPECT_EQ(lobby->m_BossName->text(), boss->DisplayName()) << "the lobby works on";
        if (c.elsewhere) {
            while (otherLoad.MoveNext()) Step();
            other->freeRes();
        }
        EXPECT_EQ(Held(boss), 0);
        engine::Object::Destroy(lobby->gameObject());
        Step();
    }
}

TEST_F(WorldBossModelTest, ASecondRoutineTakesOverTheModel) {
    WorldBossProfile();
    struct Case {
        const char* what;
        bool midLoad;  // the second starts while the first's load runs
        int models;    // models standing at the end
    };
    const Case cases[] = {
        // The first's copy is destroyed; the second loads again (a reference added) and stands its own.
        {"while the first's copy prepares", false, 1},
        // The boss's assets are in progress for the second: it stops with the error, and the first,
        // taken over, gives its load back.
        {"while the first's load runs", true, 0},
    };
    int32_t id = 9420;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharInfo* boss = Slow(++id);
        UIWorldBossPanel* lobby = Lobby(boss);
        engine::LogCapture log;
        lobby->gameObject()->SetActive(true);
        if (c.midLoad) {
            Step();
            ASSERT_TRUE(Loading(boss));
        } else {
            ASSERT_GE(FramesUntil([&] { return lobby->m_BossUnitTransform.Get() != nullptr; }), 0);
            ASSERT_FALSE(lobby->m_BossModelShown);
        }
        lobby->StartRoutine(lobby->CreateBossModel());
        Step(60);
        EXPECT_EQ(Models(lobby), c.models);
        EXPECT_EQ(lobby->m_BossModelShown, c.models == 1);
        EXPECT_EQ(Held(boss), c.models);
        EXPECT_FALSE(Loading(boss));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "but in progress"), c.midLoad ? 1 : 0);
        engine::Object::Destroy(lobby->gameObject());
        Step();
        EXPECT_EQ(Held(boss), 0);
    }
}

TEST_F(WorldBossModelTest, ACopyGoneWhileItPreparesGivesTheAssetsBack) {
    WorldBossProfile();
    CharInfo* boss = Copy("Guardian", 9430, "Boss9430");
    UIWorldBossPanel* lobby = Lobby(boss);
    lobby->gameObject()->SetActive(true);
    ASSERT_GE(FramesUntil([&] { return lobby->m_BossUnitTransform.Get() != nullptr; }), 0);
    ASSERT_FALSE(lobby->m_BossModelShown) << "the copy prepares";
    engine::Object::Destroy(lobby->m_BossUnitTransform.Get());
    Step(5);
    EXPECT_FALSE(lobby->m_BossModelShown);
    EXPECT_EQ(lobby->m_BossCharAttrib, nullptr);
    EXPECT_FALSE(lobby->m_bossCharAttribLoadRes);
    EXPECT_EQ(Held(boss), 0);
}

TEST_F(WorldBossModelTest, ADeactivationEndsTheLoadAndTheNextShowBuildsTheModel) {
    WorldBossProfile();
    CharInfo* boss = Slow(9440);  // a bundle: its load takes frames
    UIWorldBossPanel* lobby = Lobby(boss);
    engine::LogCapture log;
    lobby->gameObject()->SetActive(true);
    Step();  // the start: the load's first step
    ASSERT_TRUE(Loading(boss));
    lobby->gameObject()->SetActive(false);
    EXPECT_FALSE(Loading(boss)) << "the battle's own load would meet it in progress";
    EXPECT_EQ(Held(boss), 0);
    EXPECT_EQ(lobby->m_BossCharAttrib, nullptr);
    lobby->gameObject()->SetActive(true);
    ASSERT_GE(UntilShown(lobby), 0);
    EXPECT_EQ(Models(lobby), 1);
    EXPECT_EQ(Held(boss), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "dynload"), 0);
}

}  // namespace
}  // namespace worldboss_test
