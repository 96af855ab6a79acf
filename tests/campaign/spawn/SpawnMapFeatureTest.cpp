// Map features found by name, spawn-point groups switched at run time, and
// the random pick of a current spawn point.
#include <gtest/gtest.h>

#include <deque>
#include <utility>

#include "combat/data/IAttackedStatic.h"
#include "combat/unit/Unit.h"
#include "engine/core/object/Transform.h"
#include "engine/core/random/Random.h"
#include "engine/core/random/RandomSource.h"
#include "tests/campaign/spawn/SpawnFixture.h"

namespace spawn_test {
namespace {

// Answers int draws and float draws from two queues and records the bounds
// of every int draw, so a test sees both what was asked and what it gave.
class RecordingSource : public engine::RandomSource {
public:
    std::deque<int> ints;
    std::deque<float> floats;
    std::vector<std::pair<int, int>> intBounds;
    int misses = 0;  // draws made with nothing queued

    float Value() override { return NextFloat(); }
    float Range(float, float) override { return NextFloat(); }
    int Range(int min, int max) override {
        intBounds.emplace_back(min, max);
        if (ints.empty()) return ++misses, min;
        const int v = ints.front();
        ints.pop_front();
        return v;
    }

private:
    float NextFloat() {
        if (floats.empty()) return ++misses, 0.0f;
        const float v = floats.front();
        floats.pop_front();
        return v;
    }
};

// A holder of a unit that records the lost notices it hears.
struct LostRecorder : IAttackedReferer {
    std::vector<IAttacked*> lost;
    engine::GameObject* gameObject() const override { return nullptr; }
    engine::Transform* transform() const override { return nullptr; }
    void replaceTarget(IAttacked*, IAttacked*) override {}
    void onTargetLost(IAttacked* t) override { lost.push_back(t); }
};

class SpawnMapFeatures : public SpawnFixture {
protected:
    void SetUp() override {
        SpawnFixture::SetUp();
        LoadScene("SpawnArena");
        root = Root();
    }
    void TearDown() override {
        engine::Random::SetSource(nullptr);
        SpawnFixture::TearDown();
    }
    RecordingSource& Script() {
        auto s = std::make_shared<RecordingSource>();
        engine::Random::SetSource(s);
        return *s;
    }
    // An inactive group root at `at` whose points are "<name>0" (plain),
    // "<name>1" (inactive) and "<name>2" (under a plain child), 2 m square.
    static engine::GameObject* Group(const std::string& name, const engine::Vector3& at) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->transform()->SetPosition(at);
        g->SetActive(false);
        auto point = [](const std::string& n, engine::Transform* parent, const engine::Vector3& local) {
            engine::GameObject* p = engine::GameObject::Create(n, parent);
            p->transform()->SetLocalPosition(local);
            p->transform()->SetLocalScale(engine::Vector3(2, 1, 2));
            p->AddComponent<EnemySpawnPoint>();
            return p;
        };
        point(name + "0", g->transform(), engine::Vector3(4, 0, 0));
        point(name + "1", g->transform(), engine::Vector3(0, 0, 4))->SetActive(false);
        engine::GameObject* deep = engine::GameObject::Create("Deep", g->transform());
        point(name + "2", deep->transform(), engine::Vector3(-4, 0, 0));
        return g;
    }
    static std::vector<std::string> Names(const EnemySpawner::SpawnPointList& points) {
        std::vector<std::string> out;
        for (const engine::Ref<EnemySpawnPoint>& p : points) out.push_back(p ? p->gameObject()->GetName() : "-");
        return out;
    }
    std::vector<engine::GameObject*> Found(const std::string& name) const {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* go : root->FindAllMapFeatures(name)) out.push_back(go);
        return out;
    }
    EnemySpawner* root = nullptr;
};

TEST_F(SpawnMapFeatures, FeaturesAreFoundByExactNameInArrayOrderAndLazily) {
    engine::GameObject* gate1 = engine::GameObject::Create("Gate");
    engine::GameObject* gate2 = engine::GameObject::Create("Gate");
    engine::GameObject* lower = engine::GameObject::Create("gate");
    engine::GameObject* gone = engine::GameObject::Create("Gate");
    root->mapFeatures = {gate2, lower, gone, nullptr, gate1};
    engine::Object::DestroyImmediate(gone);

    struct Case {
        const char* name;
        std::vector<engine::GameObject*> expected;
    };
    const Case cases[] = {
        {"Gate", {gate2, gate1}},  // live entries only, in array order
        {"gate", {lower}},         // case-sensitive
        {"Gat", {}},               // exact
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Found(c.name), c.expected) << c.name;

    // Each walk reads the array as it is then.
    EnemySpawner::MapFeatureSequence seq = root->FindAllMapFeatures("Gate");
    root->mapFeatures.push_back(gate1);
    auto it = seq.begin();
    ASSERT_NE(it, seq.end());
    EXPECT_EQ(*it, gate2);
    root->mapFeatures.resize(2);  // shrunk mid-walk: the walk ends, nothing dangles
    EXPECT_EQ(++it, seq.end());

    root->mapFeatures = {gate2, lower, gate1};
    std::vector<std::string> seen;
    root->ForEachMapFeatures("Gate", [&](engine::GameObject* go) { seen.push_back(go == gate1 ? "1" : "2"); });
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "1"}));
    root->MapFeaturesSetActive("Gate", false);
    EXPECT_FALSE(gate1->activeSelf());
    EXPECT_FALSE(gate2->activeSelf());
    EXPECT_TRUE(lower->activeSelf());
    root->MapFeaturesSetActive("Gate", true);
    EXPECT_TRUE(gate1->activeSelf() && gate2->activeSelf());
}

TEST_F(SpawnMapFeatures, ChangingTheGroupSwapsTheSharedPointsAndHidesTheOldGroup) {
    // A child spawner that stays (its programme runs long) shares the list.
    EnemySpawnEvent withChild;
    withChild.extraProgramme = Programme("Extra", {Event(100, nullptr, 0)});
    root->spawnProgramme = Programme("Spawner", {withChild, Event(100, nullptr, 0)});
    Steps(4);
    ASSERT_EQ(Children(root).size(), 1u);
    EnemySpawnerExtra* child = Children(root)[0];
    ASSERT_EQ(Names(root->SpawnPoints()), (std::vector<std::string>{"North", "East", "South", "West"}));

    engine::GameObject* a = Group("A", engine::Vector3(10, 0, 0));
    engine::GameObject* b = Group("B", engine::Vector3(-10, 0, 0));
    root->ChangeSpawnPointGroup(a);
    EXPECT_TRUE(root->gameObject()->activeSelf()) << "the spawner's own object is no group to hide";
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(Names(root->SpawnPoints()), (std::vector<std::string>{"A0", "A1", "A2"})) << "inactive ones included";
    for (const engine::Ref<EnemySpawnPoint>& p : root->SpawnPoints()) EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(&child->SpawnPoints(), &root->SpawnPoints());
    EXPECT_EQ(Names(child->SpawnPoints()), (std::vector<std::string>{"A0", "A1", "A2"}));

    root->ChangeSpawnPointGroup(b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(Names(child->SpawnPoints()), (std::vector<std::string>{"B0", "B1", "B2"}));

    // A point of a nested child: its own parent, not the group root, is the
    // group that gets hidden.
    std::swap(root->spawnPointCollection->front(), root->spawnPointCollection->back());
    root->ChangeSpawnPointGroup(nullptr);
    EXPECT_FALSE(b->transform()->Find("Deep")->gameObject()->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(root->SpawnPoints().empty());
    EXPECT_TRUE(child->SpawnPoints().empty());
    RecordingSource& random = Script();
    EXPECT_EQ(root->RandomSpawnPoint(), nullptr);
    EXPECT_TRUE(random.intBounds.empty()) << "no draw without a point";
}

// Three points, five living units: the units go, in living-list order, to the
// first, second, third, first and second point of the shuffled copy.
TEST_F(SpawnMapFeatures, TeleportingSpreadsTheLivingUnitsOverTheShuffledPointsAndDropsThemAsTargets) {
    root->spawnProgramme = Programme("Spawner", {Event(0, Npc("Grunt"), 5), Event(100, nullptr, 0)});
    Steps(4);
    const std::vector<Unit*> living = *Unit::livingUnits;
    ASSERT_EQ(living.size(), 5u);
    LostRecorder holder;
    living[0]->RefererList().push_back(&holder);
    engine::GameObject* group = Group("G", engine::Vector3(0, 0, 20));
    std::vector<EnemySpawnPoint*> points;
    for (const char* n : {"G0", "G1", "Deep/G2"})
        points.push_back(group->transform()->Find(n)->gameObject()->GetComponent<EnemySpawnPoint>());

    RecordingSource& random = Script();
    random.ints = {2, 2};  // [G0 G1 G2] -> swap 0,2 -> [G2 G1 G0] -> swap 1,2 -> [G2 G0 G1]
    const std::vector<std::pair<float, float>> spots = {{0, 0}, {1, 1}, {0.5f, 0.25f}, {0.75f, 0}, {0.1f, 0.9f}};
    for (const auto& [u, v] : spots) random.floats.insert(random.floats.end(), {u, v});
    root->ChangeSpawnPointGroupTeleportAll(group);

    EXPECT_EQ(random.intBounds, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}}))
        << "element i swaps with one of i..n-1";
    EXPECT_EQ(random.misses, 0);
    EXPECT_TRUE(random.floats.empty());
    const EnemySpawnPoint* shuffled[] = {points[2], points[0], points[1]};
    for (size_t i = 0; i < living.size(); ++i) {
        const auto [u, v] = spots[i];
        const engine::Vector3 spot = engine::Vector3(u - 0.5f, 0.05f, v - 0.5f);
        const engine::Vector3 expected = shuffled[i % 3]->transform()->TransformPoint(spot) + engine::Vector3(0, 1, 0);
        const engine::Vector3 at = living[i]->transform()->position();
        EXPECT_NEAR((at - expected).magnitude(), 0, 1e-4) << "unit " << i;
    }
    EXPECT_EQ(holder.lost, std::vector<IAttacked*>{living[0]});
    EXPECT_TRUE(living[0]->RefererList().empty());

    // The non-teleporting form leaves the units where they are.
    const engine::Vector3 before = living[3]->transform()->position();
    root->ChangeSpawnPointGroup(Group("H", engine::Vector3(0, 0, -20)));
    EXPECT_EQ(living[3]->transform()->position(), before);
    EXPECT_FALSE(group->activeSelf());
}

TEST_F(SpawnMapFeatures, ARandomPointIsDrawnUniformlyAmongTheLiveOnes) {
    Steps(2);
    RecordingSource& random = Script();
    random.ints = {3, 0, 2};
    EXPECT_EQ(root->RandomSpawnPoint()->gameObject()->GetName(), "West");
    engine::Object::DestroyImmediate(root->transform()->Find("North")->gameObject());
    EXPECT_EQ(root->RandomSpawnPoint()->gameObject()->GetName(), "East");
    EXPECT_EQ(root->RandomSpawnPoint()->gameObject()->GetName(), "West");
    EXPECT_EQ(random.intBounds, (std::vector<std::pair<int, int>>{{0, 4}, {0, 3}, {0, 3}}));
}

}  // namespace
}  // namespace spawn_test
