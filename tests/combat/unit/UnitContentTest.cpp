// The combat sample content: every template loads, its skills use every
// event kind, and bad skill or model data fails the load with the file and
// the place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "combat/bullets/Bullet.h"
#include "combat/data/SkillInfo.h"
#include "combat/parts/BoneNameDefine.h"
#include "combat/unit/Unit.h"
#include "engine/anim/Animation.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/NPCInfo.h"

namespace {

class CombatContent : public ::testing::Test {
protected:
    // The application exists before the settings are applied and the loader is installed, and
    // TearDown removes the loader first, so the loader never outlives the application.
    void SetUp() override {
        m_App = std::make_unique<engine::Application>();
        engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();
        m_Loader = std::make_unique<engine::ContentLoader>(BD_CONTENT_DIR);
        m_Loader->Install();
    }
    void TearDown() override {
        m_Loader.reset();
        m_App.reset();
    }
    // Loads a resource and fails the test for errors logged on the way, even when an object is
    // returned. The text of each error is added as its own failure, so the cause shows up in the
    // report.
    engine::GameObject* Load(const std::string& path) {
        engine::LogCapture log;
        engine::GameObject* go = engine::Resources::Load(path);
        EXPECT_NE(go, nullptr) << path;
        for (const auto& e : log.Entries()) if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0) << path;
        return go;
    }
    std::unique_ptr<engine::Application> m_App;
    std::unique_ptr<engine::ContentLoader> m_Loader;
};

TEST_F(CombatContent, TheSampleHoldsEverythingTheRangeAndTheTestsNeed) {
    engine::GameObject* skills = Load("Combat/Skills");
    ASSERT_NE(skills, nullptr);
    std::set<int> kinds;
    // The argument true includes inactive objects; templates that are switched off would otherwise
    // be missed.
    for (SkillInfo* s : skills->GetComponentsInChildren<SkillInfo>(true)) {
        EXPECT_FALSE(s->levelInfoArray.empty()) << s->GetName();
        for (const SkillEvent& e : s->events) kinds.insert(static_cast<int>(e.skillEventType));
    }
    // Kinds 1 to 52 must each occur in at least one skill. A new event kind needs a sample skill,
    // and this upper bound has to grow with it.
    for (int k = 1; k <= 52; ++k) EXPECT_TRUE(kinds.count(k)) << "no skill uses event kind " << k;

    // Two characters, one that transforms; three NPCs, one a boss.
    engine::GameObject* chars = Load("Combat/Characters");
    ASSERT_NE(chars, nullptr);
    std::vector<CharInfo*> infos;
    for (CharInfo* c : chars->GetComponentsInChildren<CharInfo>(true)) infos.push_back(c);
    ASSERT_EQ(infos.size(), 2u);
    // The order of the children matters: the first character must have a loaded transform model,
    // and the second must be the one without a transform state.
    EXPECT_TRUE(infos[0]->transformModelPrefabRef && infos[0]->transformModelPrefabRef->getResLoaded());
    EXPECT_TRUE(infos[1]->noTransformState);
    engine::GameObject* npcs = Load("Combat/NPCs");
    ASSERT_NE(npcs, nullptr);
    int bosses = 0, count = 0;
    for (NPCInfo* n : npcs->GetComponentsInChildren<NPCInfo>(true)) {
        ++count;
        // The bool counts as 0 or 1, so the sum is the number of bosses.
        bosses += n->isBossType();
        ASSERT_TRUE(n->modelPrefabRef && n->modelPrefabRef->getResLoaded()) << n->GetName();
    }
    EXPECT_EQ(count, 3);
    EXPECT_EQ(bosses, 1);

    // One model names its root through a BoneNameDefine; the others use "Reference".
    engine::GameObject* boss = Load("Combat/Models/Boss");
    ASSERT_NE(boss, nullptr);
    auto* def = boss->GetComponent<BoneNameDefine>();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->rootBoneTransform->GetName(), "Bip001");
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    boss->transform()->parent();  // templates stay unchanged; a copy is checked
    engine::GameObject* copy = engine::Instantiate(boss, holder->transform());
    // The search starts at the holder above the copy, so it has to go down into the model and
    // follow the BoneNameDefine to a root that does not have the usual name.
    EXPECT_EQ(Unit::FindRootBone(holder->transform())->GetName(), "Bip001");
    (void)copy;

    // Trigger and solid pooled bullets; colliding and stacking buffs.
    int trigger = 0, solid = 0;
    for (Bullet* b : skills->GetComponentsInChildren<Bullet>(true)) {
        // A cache size above zero is what makes a bullet pooled, so each sample bullet must set
        // one.
        EXPECT_GT(b->cacheSize, 0) << b->GetName();
        auto* c = b->gameObject()->GetComponent<engine::Collider>();
        ASSERT_NE(c, nullptr);
        (c->isTrigger() ? trigger : solid)++;
    }
    EXPECT_GT(trigger, 0);
    EXPECT_GT(solid, 0);
    std::vector<BuffInfo*> buffs;
    for (BuffInfo* b : skills->GetComponentsInChildren<BuffInfo>(true)) buffs.push_back(b);
    int colliding = 0;
    // The inner loop starts after i, so each pair is tested once and no buff is compared with
    // itself.
    for (size_t i = 0; i < buffs.size(); ++i)
        for (size_t j = i + 1; j < buffs.size(); ++j) colliding += buffs[i]->isColliding(*buffs[j]);
    EXPECT_GT(colliding, 0);
    // The left side counts buffs and the right side pairs. With one colliding pair at least three
    // buffs are needed, so one stays outside that pair.
    EXPECT_GT(buffs.size(), static_cast<size_t>(colliding) + 1);  // others stack

    // The four weapon kinds.
    engine::GameObject* weapons = Load("Combat/Weapons");
    ASSERT_NE(weapons, nullptr);
    std::set<std::string> kindsOfWeapon;
    // Only direct children are looked at, and those without a weapon component are passed over.
    for (size_t i = 0; i < weapons->transform()->childCount(); ++i) {
        engine::GameObject* w = weapons->transform()->GetChild(i)->gameObject();
        if (auto* a = w->GetComponent<AbstractWeaponOnHand>()) kindsOfWeapon.insert(a->GetType()->ShortName());
    }
    // The sets must match exactly. Two weapons of one kind are fine, but a missing kind or an
    // additional one fails.
    EXPECT_EQ(kindsOfWeapon, (std::set<std::string>{"BodyWeapon", "BowOnHand", "SwordOnHand", "TwoGunOnHand"}));
}

// Builds a small content root in the temporary directory, so each test can write its own broken
// resource without touching the sample content.
class BadCombatContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time from writing
        // into each other's directory.
        m_Dir = std::filesystem::temp_directory_path() / ("bd_combat_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Dir / "resources");
        std::filesystem::create_directories(m_Dir / "scenes");
        m_App = std::make_unique<engine::Application>();
        m_Loader = std::make_unique<engine::ContentLoader>(m_Dir.string());
        m_Loader->Install();
    }
    void TearDown() override {
        // The loader and the application go before the directory is removed, so nothing that reads
        // from it is left when the files disappear.
        m_Loader.reset();
        m_App.reset();
        std::filesystem::remove_all(m_Dir);
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement, and
        // the file is complete before a test loads it.
        std::ofstream(m_Dir / "resources" / (name + ".json")) << text;
    }
    std::filesystem::path m_Dir;
    std::unique_ptr<engine::Application> m_App;
    std::unique_ptr<engine::ContentLoader> m_Loader;
};

// An unknown enum name must fail the whole load, not fall back to a default kind. The pointer in
// the message leads from the object through component 0 to event 0 and the field itself.
TEST_F(BadCombatContent, AnUnknownEventKindNameFailsWithTheFileAndPointer) {
    Write("Bad", R"({"objects": [{"name": "Bad", "components": [{"type": "SkillInfo", "fields": {
        "events": [{"eventTime": 0, "skillEventType": "DAMAGE_TWICE"}]}}]}]})");
    engine::LogCapture log;
    EXPECT_EQ(engine::Resources::Load("Bad"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Bad.json: /objects/0/components/0/fields/events/0/skillEventType"), 1);
}

// The reference to Idle resolves and only Fly is missing, so the message must end in index 1. One
// missing clip is enough to reject the whole model.
TEST_F(BadCombatContent, AnUnresolvedClipReferenceFailsTheModelsLoad) {
    Write("Clips", R"({"assets": [{"type": "AnimationClip", "name": "Idle", "fields": {"m_Length": 1}}]})");
    Write("Model", R"({"objects": [{"name": "Model", "components": [{"type": "Animation", "fields": {
        "m_Clips": [{"resource": "Clips", "name": "Idle"}, {"resource": "Clips", "name": "Fly"}]}}]}]})");
    engine::LogCapture log;
    EXPECT_EQ(engine::Resources::Load("Model"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Model.json: /objects/0/components/0/fields/m_Clips/1"), 1);
}

}  // namespace
