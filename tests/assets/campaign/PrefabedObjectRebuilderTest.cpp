// The placed-object rebuilders (campaign and arena): every record or a
// random subset, poses, names, start animations, random start velocity,
// root records, and a missing template stopping the pass.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/arena/PrefabedObjectRebuilder.h"
#include "assets/campaign/PrefabedObjectRebuilder.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/random/Random.h"
#include "engine/core/random/RandomScript.h"
#include "engine/physics/Rigidbody.h"
#include "tests/assets/AssetsFixture.h"

using assets_test::AssetsFixture;

namespace {

// The scale of 2 differs from the usual 1, so a scale kept from the template can be recognised.
// With gravity off, a crate's speed after a frame is what the rebuilder gave it.
const char* const kCrate = R"({"objects": [{"name": "Crate", "scale": [2, 2, 2], "components": [{"type": "Rigidbody", "fields": {"m_UseGravity": false}}]}]})";
const char* const kLamp = R"({"objects": [{"name": "Lamp"}]})";

class PrefabedObjectRebuilderTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        Write("resources/Props/Crate.json", kCrate);
        Write("resources/Props/Lamp.json", kLamp);
    }
    void TearDown() override {
        // The random source is global, so a script left installed would feed its draws to later
        // tests.
        engine::Random::SetSource(nullptr);
        AssetsFixture::TearDown();
    }
    // R is the campaign or the arena rebuilder. This relies only on what both share: a
    // MapObjectRec type with these fields and the storedMapObjects list.
    template <class R>
    R* Make(const std::vector<std::string>& paths) {
        auto* holder = engine::GameObject::Create("Rebuilder");
        holder->transform()->SetPosition({10, 0, 0});
        // The quarter turn about y carries a record's local (0, 0, 1) to (1, 0, 0), and the
        // holder's position adds 10, so a correctly placed copy stands at world x = 11.
        holder->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
        auto* rebuilder = holder->AddComponent<R>();
        for (size_t i = 0; i < paths.size(); ++i) {
            typename R::MapObjectRec rec;
            rec.sourcePrefabPath.assetPath = paths[i];
            rec.name = "Copy" + std::to_string(i);
            rec.localPosition = {0, 0, 1};
            rebuilder->storedMapObjects.push_back(rec);
        }
        // Nothing is placed yet. Tests still change records and flags on the returned rebuilder,
        // and the next Frame runs the pass.
        return rebuilder;
    }
    static std::vector<std::string> ChildNames(engine::Component* c) {
        std::vector<std::string> out;
        for (size_t i = 0; i < c->transform()->childCount(); ++i) out.push_back(c->transform()->GetChild(i)->gameObject()->GetName());
        return out;
    }
};

TEST_F(PrefabedObjectRebuilderTest, EveryRecordIsPlacedInOrderAtItsPose) {
    auto* r = Make<PrefabedObjectRebuilder>({"Assets/Resources/Props/Crate.prefab", "Assets/Resources/Props/Lamp.prefab"});
    // An empty record name leaves the copy with its template's name, Lamp.
    r->storedMapObjects[1].name = "";
    r->storedMapObjects[1].active = false;
    Frame();
    EXPECT_EQ(ChildNames(r), (std::vector<std::string>{"Copy0", "Lamp"}));
    auto* copy = r->transform()->GetChild(0);
    EXPECT_NEAR(copy->position().x, 11.0f, 1e-4f) << "local (0,0,1) under a rebuilder turned 90 degrees";
    EXPECT_NEAR(copy->localPosition().z, 1.0f, 1e-4f);
    EXPECT_FALSE(r->transform()->GetChild(1)->gameObject()->activeSelf());
    // The pass does not clear earlier copies: two from the frame and two from this call make four.
    r->Reproduce();
    EXPECT_EQ(r->transform()->childCount(), 4u) << "each Reproduce places a further full set";
}

TEST_F(PrefabedObjectRebuilderTest, ARandomSubsetKeepsItsMinimumAndDrawOrder) {
    auto* r = Make<PrefabedObjectRebuilder>(std::vector<std::string>(5, "Assets/Resources/Props/Lamp.prefab"));
    r->reproduceChanceEnable = true;
    r->reproduceChanceProbability = 0.5f;
    // With a probability of 0.5, only the draws 0.1 and 0.2 pass, one short of this minimum, so
    // one index draw follows. The filled-up record is placed after the chance picks, which is why
    // Copy3 stands behind Copy4.
    r->reproduceMinCount = 3;
    // Draws 0.9, 0.1, 1.0, 0.7, 0.2: records 1 and 4 by chance; then fill-up
    // index 2 of the rest (0, 2, 3) gives record 3.
    engine::Random::SetSource(std::make_shared<engine::RandomScript>(
        engine::RandomScript{0.9f, 0.1f, 1.0f, 0.7f, 0.2f}.Then(2)));
    Frame();
    EXPECT_EQ(ChildNames(r), (std::vector<std::string>{"Copy1", "Copy4", "Copy3"}));
}

// The second draw scales the upward 5, and the resulting speed is held between 2 and 3: 0.5 gives
// 2.5, 0.1 gives 0.5 and is raised to 2, 0.9 gives 4.5 and is cut to 3. Draws of 0 give a zero
// vector, which has no direction to raise, so it stays 0 in spite of the minimum.
TEST_F(PrefabedObjectRebuilderTest, CopiesWithABodyGetAClampedRandomVelocity) {
    struct Case {
        float r1, r2, r3;
        float expectedUp;
    } cases[] = {{0.5f, 0.5f, 0.5f, 2.5f}, {0.1f, 0.1f, 0.1f, 2.0f}, {1.0f, 0.9f, 1.0f, 3.0f}, {0.f, 0.f, 0.f, 0.f}};
    for (const Case& c : cases) {
        auto* r = Make<PrefabedObjectRebuilder>({"Assets/Resources/Props/Crate.prefab", "Assets/Resources/Props/Lamp.prefab"});
        r->randomVelocityFlag = true;
        r->randomVelocity = {0, 5, 0};
        r->randomVelocityMinSpeed = 2;
        r->randomVelocityMaxSpeed = 3;
        auto script = std::make_shared<engine::RandomScript>(engine::RandomScript{c.r1, c.r2, c.r3});
        // The script has to be installed before the frame, because the pass makes its draws there.
        engine::Random::SetSource(script);
        Frame();
        auto* body = r->transform()->GetChild(0)->gameObject()->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR(body->velocity().y, c.expectedUp, 1e-3f) << c.r2;
        EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
        EXPECT_EQ(script->Draws(), 3) << "the lamp without a body draws nothing";
        engine::Object::DestroyImmediate(r->gameObject());
    }
}

TEST_F(PrefabedObjectRebuilderTest, RootRecordsEndAtTheTopLevelAndTheArenaKeepsTemplateScale) {
    auto* campaign = Make<PrefabedObjectRebuilder>({"Assets/Resources/Props/Crate.prefab"});
    // A root record gets its pose under the rebuilder and then leaves it with the world pose kept,
    // so it ends at x = 11 and not at its local (0, 0, 1).
    campaign->storedMapObjects[0].rootGameObject = true;
    auto* arena = Make<Zestrun::PrefabedObjectRebuilder>({"Assets/Resources/Props/Crate.prefab", "Assets/Resources/Props/Crate.prefab"});
    arena->storedMapObjects[0].rootGameObject = true;
    Frame();
    EXPECT_EQ(campaign->transform()->childCount(), 0u);
    auto* root = engine::GameObject::Find("/Copy0");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->transform()->parent(), nullptr);
    EXPECT_NEAR(root->transform()->position().x, 11.0f, 1e-4f) << "the pose it had under the rebuilder";
    ASSERT_EQ(arena->transform()->childCount(), 1u);
    auto* child = arena->transform()->GetChild(0);
    // The test sets no scale on the record, so the 2 can only come from the crate template.
    EXPECT_NEAR(child->localScale().x, 2.0f, 1e-4f) << "the template's own local scale";
    EXPECT_NEAR(child->localPosition().z, 1.0f, 1e-4f);
}

// Records before the missing one stay placed and later ones are not reached: the lamp becomes
// Copy0, the second record throws, and the crate is not made. The loading state has to end on this
// way out too, or the rebuilder would seem busy for good.
TEST_F(PrefabedObjectRebuilderTest, AMissingTemplateStopsThePass) {
    auto* r = Make<PrefabedObjectRebuilder>(
        {"Assets/Resources/Props/Lamp.prefab", "Assets/Resources/Props/Nothing.prefab", "Assets/Resources/Props/Crate.prefab"});
    EXPECT_THROW(r->Reproduce(), InvalidOperationException);
    EXPECT_EQ(ChildNames(r), std::vector<std::string>{"Copy0"});
    EXPECT_FALSE(r->isLoadResInProgress());
}

}  // namespace
