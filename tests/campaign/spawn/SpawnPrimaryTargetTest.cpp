// The primary targets a defence programme watches, and what the spawner
// leaves behind at its destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "combat/ai/UnitAI.h"
#include "combat/data/IAttackedStatic.h"
#include "combat/stage/AttackableStaticObject.h"
#include "engine/physics/BoxCollider.h"
#include "tests/campaign/spawn/SpawnFixture.h"

namespace spawn_test {
namespace {

// Another holder of a target, recording when it hears the loss.
class OrderReferer : public engine::Component, public IAttackedReferer {
    BD_REFLECT_OBJECT(OrderReferer)
public:
    // Owned by the test, and must be set before the target is lost, because onTargetLost writes
    // through it.
    std::vector<std::string>* order = nullptr;
    // Both bases declare this method, so one override serves both. Without the Component::
    // qualifier the call would recurse into itself.
    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::Transform* transform() const override { return Component::transform(); }
    void replaceTarget(IAttacked*, IAttacked*) override {}
    void onTargetLost(IAttacked*) override { order->push_back(Component::gameObject()->GetName()); }
};

// Starts each test with two Grunts spawned and both bases watched. The bases are looked up by name
// after the spawner has run its first frames.
class SpawnPrimaryTargets : public SpawnFixture {
protected:
    void SetUp() override {
        SpawnFixture::SetUp();
        LoadScene("SpawnArena");
        // The empty event at 100 keeps the programme running, so the spawner is still at work
        // while the tests take its targets away.
        EnemySpawnProgramme* p = Programme("Spawner", {Event(0, Npc("Grunt"), 2), Event(100, nullptr, 0)});
        // "Elsewhere" matches no target in the scene, so the spawner ends up with two targets out
        // of three names.
        p->primaryTargetNames = {{"Bases", "BaseA"}, {"Bases", "BaseB"}, {"Bases", "Elsewhere"}};
        root = Root();
        // The programme and the log go in before the steps, since the spawner starts in the next
        // frame and its first events would otherwise be missed.
        root->spawnProgramme = p;
        log.Watch(root);
        Steps(4);
        baseA = Base("BaseA");
        baseB = Base("BaseB");
    }
    static AttackableStaticObject* Base(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<AttackableStaticObject>() : nullptr;
    }
    // The cast gives the address of the spawner's IAttackedReferer part, which is what the
    // target's list stores.
    static bool Refers(IAttacked* t, EnemySpawner* s) {
        const std::vector<IAttackedReferer*>& r = t->RefererList();
        return std::find(r.begin(), r.end(), static_cast<IAttackedReferer*>(s)) != r.end();
    }
    EnemySpawner* root = nullptr;
    AttackableStaticObject* baseA = nullptr;
    AttackableStaticObject* baseB = nullptr;
    EventLog log;
};

TEST_F(SpawnPrimaryTargets, LosingEveryBaseRaisesEachLossAtOnceAndTheEmptyOnTheDeferredCheck) {
    ASSERT_NE(baseA, nullptr);
    ASSERT_EQ(root->primaryTargets->size(), 2u) << "named targets that exist, in order";
    EXPECT_EQ((*root->primaryTargets)[0], static_cast<IAttacked*>(baseA));
    EXPECT_EQ((*root->primaryTargetObjects)[1].Get(), baseB->gameObject());
    EXPECT_TRUE(Refers(baseA, root));
    // The units of an event attack the base nearest their spawn point.
    ASSERT_EQ(Living().size(), 2u);
    for (UnitSpawned* u : Living()) {
        auto* ai = u->gameObject()->GetComponent<UnitAI>();
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->backgroundCommandType, CommandEnum::NORMAL_ATTACK);
        const engine::Vector3 at = u->transform()->position();
        // Works from base positions of z = 10 and z = -10: a unit at z = 30 is 20 from BaseA and
        // 40 from BaseB, so BaseA is expected.
        IAttacked* nearest = std::fabs(at.z - 10) < std::fabs(at.z + 10) ? static_cast<IAttacked*>(baseA) : baseB;
        EXPECT_EQ(ai->backgroundCommandTarget, nearest);
    }

    // A holder registered before the spawner hears the loss first: the
    // notice walks the target's list in order.
    std::vector<std::string> order;
    auto* other = engine::GameObject::Create("Other")->AddComponent<OrderReferer>();
    other->order = &order;
    baseA->RefererList().insert(baseA->RefererList().begin(), other);
    // Writes into the same vector as the other holder, so the two notices can be compared by
    // order.
    root->primaryTargetDecreaseEvent.Add([&order](IAttacked*) { order.push_back("spawner"); });
    baseA->setDead(nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"Other", "spawner"}));
    // The prefix also covers "targetsEmpty", so this exact match shows that one loss raised no
    // empty event.
    EXPECT_EQ(log.With("target"), std::vector<std::string>{"targetLost BaseA"});
    Steps(2);
    EXPECT_TRUE(log.With("targetsEmpty").empty()) << "one base is left";

    // The list is empty from here on, but the event comes only with the next step, so the log is
    // read once before that step and once after it.
    baseB->setDead(nullptr);
    EXPECT_EQ(log.With("targetsEmpty").size(), 0u) << "the empty check is deferred";
    Steps(1);
    EXPECT_EQ(log.With("target"), (std::vector<std::string>{"targetLost BaseA", "targetLost BaseB", "targetsEmpty"}));
}

TEST_F(SpawnPrimaryTargets, AReplacementBeforeTheDeferredCheckCancelsTheEmpty) {
    baseA->setDead(nullptr);
    baseB->setDead(nullptr);
    // A rebuilt base takes the lost one's place before the check.
    auto* rebuilt = engine::GameObject::Create("Rebuilt")->AddComponent<AttackableStaticObject>();
    // BaseB has already left the list through its own loss, yet the replacement is still listed
    // and watched. The deferred check then finds one target and stays silent.
    root->replaceTarget(baseB, rebuilt);
    Steps(2);
    EXPECT_TRUE(log.With("targetsEmpty").empty());
    ASSERT_EQ(root->primaryTargets->size(), 1u);
    EXPECT_EQ((*root->primaryTargets)[0], static_cast<IAttacked*>(rebuilt));
    EXPECT_EQ((*root->primaryTargetObjects)[0].Get(), rebuilt->gameObject());
    EXPECT_TRUE(Refers(rebuilt, root));
}

// Subscribers and holders leave at destruction: the targets forget the
// spawner, and units that outlive it report to nobody.
TEST_F(SpawnPrimaryTargets, ADestroyedSpawnerLeavesItsTargetsAndItsUnitsReportToNobody) {
    // Taken before the destruction, because Living leaves out units whose spawner is gone.
    std::vector<UnitSpawned*> living = Living();
    ASSERT_EQ(living.size(), 2u);
    // A Ref reads as empty once its object is destroyed, so the later check really tells whether
    // the unit outlived its spawner.
    engine::Ref<UnitSpawned> survivor = living[1];
    // Destroy takes effect during the following step, not at the call.
    engine::Object::Destroy(root->gameObject());
    Steps(1);
    EXPECT_FALSE(Refers(baseA, root));
    EXPECT_FALSE(Refers(baseB, root));
    ASSERT_TRUE(survivor);
    EXPECT_FALSE(survivor->bornSpawner);
    Kill(survivor.Get());  // nobody to report to: no crash, no event
    baseA->setDead(nullptr);
    Steps(2);
    EXPECT_TRUE(log.With("die").empty());
    EXPECT_TRUE(log.With("target").empty());
}

// A child shares the root's target lists; its removal leaves them to the
// root, whose defence events go on.
TEST_F(SpawnPrimaryTargets, AChildsRemovalLeavesTheSharedTargetListsToTheRoot) {
    // Loads the scene afresh so that a different programme can be set before the new root starts.
    // The root pointer has to be fetched again for the same reason.
    LoadScene("SpawnArena");
    // Clears the lines but keeps the log at the same address, which the subscriptions rely on.
    log = {};
    EnemySpawnEvent withChild;
    // Due at once and without units, so the child's programme runs out within a few frames while
    // the root's goes on until 100.
    withChild.extraProgramme = Programme("Extra", {Event(0, nullptr, 0)});
    EnemySpawnProgramme* p = Programme("Spawner", {withChild, Event(100, nullptr, 0)});
    p->primaryTargetNames = {{"Bases", "BaseA"}};
    root = Root();
    root->spawnProgramme = p;
    log.Watch(root);
    Steps(3);
    // Checked while stepping towards the child's removal and again after it, so a list cleared by
    // the child would show as a change from 1 to 0.
    ASSERT_EQ(root->primaryTargets->size(), 1u);
    Steps(3);
    EXPECT_TRUE(Children(root).empty()) << "the child ran its programme out and went";
    ASSERT_EQ(root->primaryTargets->size(), 1u);
    Base("BaseA")->setDead(nullptr);
    Steps(1);
    EXPECT_EQ(log.With("target"), (std::vector<std::string>{"targetLost BaseA", "targetsEmpty"}));
}

// A base reached through two colliders is listed twice and holds the
// spawner twice, so each lost or replace call takes one listing.
class SpawnTwoColliderTarget : public SpawnPrimaryTargets {
protected:
    void SetUp() override {
        SpawnPrimaryTargets::SetUp();
        // The base fixture's spawner has already collected its targets, so the scene is loaded
        // again and the second collider added before the new spawner starts.
        LoadScene("SpawnArena");
        log = {};
        baseA = Base("BaseA");
        baseB = Base("BaseB");
        engine::GameObject* tower = engine::GameObject::Create("Tower", baseA->transform());
        // On the base's own layer, the tower's collider passes the same layer filter as the
        // base's.
        tower->SetLayer(baseA->gameObject()->layer());
        tower->AddComponent<engine::BoxCollider>();
        EnemySpawnProgramme* p = Programme("Spawner", {Event(100, nullptr, 0)});
        p->primaryTargetNames = {{"Bases", "BaseA"}, {"Bases", "BaseB"}};
        root = Root();
        root->spawnProgramme = p;
        log.Watch(root);
        Steps(3);
    }
    // Counts entries where Refers only tests for one, since here the same spawner can be
    // registered twice with one target.
    static long Holds(IAttacked* t, EnemySpawner* s) {
        const std::vector<IAttackedReferer*>& r = t->RefererList();
        return std::count(r.begin(), r.end(), static_cast<IAttackedReferer*>(s));
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> out;
        for (IAttacked* t : *root->primaryTargets) out.push_back(t->gameObject()->GetName());
        return out;
    }
};

TEST_F(SpawnTwoColliderTarget, EachNoticeTakesOneListing) {
    ASSERT_EQ(Listed(), (std::vector<std::string>{"BaseA", "BaseA", "BaseB"}));
    ASSERT_EQ(root->primaryTargetObjects->size(), 3u);
    EXPECT_EQ(Holds(baseA, root), 2);

    // The lost notice reaches the spawner once per listing.
    baseA->setDead(nullptr);
    // A single death removes both BaseA listings, because the target notifies its two
    // registrations one after the other.
    EXPECT_EQ(Listed(), std::vector<std::string>{"BaseB"});
    EXPECT_EQ(log.With("target"), (std::vector<std::string>{"targetLost BaseA", "targetLost BaseA"}));
    baseB->setDead(nullptr);
    Steps(1);
    // Three losses emptied the list, but the deferred check reports it once.
    EXPECT_EQ(log.With("targetsEmpty").size(), 1u);
}

TEST_F(SpawnTwoColliderTarget, OneReplacementLeavesTheOtherListingWatched) {
    auto* rebuilt = engine::GameObject::Create("Rebuilt")->AddComponent<AttackableStaticObject>();
    // A direct call moves only the first matching listing: [BaseA, BaseA, BaseB] becomes [Rebuilt,
    // BaseA, BaseB], and BaseA's registrations drop from 2 to 1.
    root->replaceTarget(baseA, rebuilt);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Rebuilt", "BaseA", "BaseB"}));
    EXPECT_EQ((*root->primaryTargetObjects)[0].Get(), rebuilt->gameObject());
    EXPECT_EQ((*root->primaryTargetObjects)[1].Get(), baseA->gameObject());
    EXPECT_EQ(Holds(baseA, root), 1) << "the listing that stays is still watched";
    EXPECT_EQ(Holds(rebuilt, root), 1);

    // Every target's loss now reaches the spawner, and the last one empties the list.
    for (AttackableStaticObject* t : {baseA, baseB, rebuilt}) t->setDead(nullptr);
    Steps(1);
    // BaseA is reported once here, not twice, because only one of its registrations was left.
    EXPECT_EQ(log.With("target"), (std::vector<std::string>{"targetLost BaseA", "targetLost BaseB",
                                                            "targetLost Rebuilt", "targetsEmpty"}));
}

TEST_F(SpawnTwoColliderTarget, TheReplaceNoticeMovesBothListings) {
    auto* rebuilt = engine::GameObject::Create("Rebuilt")->AddComponent<AttackableStaticObject>();
    // Unlike a direct replaceTarget call, the notice goes to each registration, so both listings
    // move: first [Rebuilt, BaseA, BaseB], then [Rebuilt, Rebuilt, BaseB].
    IAttackedStatic::notifyReplaceTarget(baseA, rebuilt);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Rebuilt", "Rebuilt", "BaseB"}));
    EXPECT_EQ(Holds(baseA, root), 0);
    EXPECT_EQ(Holds(rebuilt, root), 2);
}

}  // namespace
}  // namespace spawn_test

// Stands outside the namespaces, where spawn_test:: still reaches a name from the unnamed
// namespace inside it. Only Component is declared as a base, so reflection does not know the
// IAttackedReferer side.
BD_REGISTER_TYPE(spawn_test::OrderReferer)
void spawn_test::OrderReferer::Reflect(engine::TypeBuilder<OrderReferer>& type) { type.Base<engine::Component>(); }
