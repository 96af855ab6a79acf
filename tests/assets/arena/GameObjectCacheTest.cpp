#include <gtest/gtest.h>

#include <vector>

#include "assets/arena/GameObjectCache.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "tests/assets/arena/ArenaAssetsFixture.h"

namespace arena_assets_test {
namespace {

using engine::GameObject;
using engine::Transform;

// Pools of two handle kinds, as the arena's bullet and effect pools.
class Shell : public engine::Component {};
using TransformPool = Zestrun::GameObjectCache<Transform>;
using ShellPool = Zestrun::GameObjectCache<Shell>;

class GameObjectCacheTest : public ArenaAssetsFixture {
protected:
    void SetUp() override {
        ArenaAssetsFixture::SetUp();
        pool = GameObject::Create("Pool")->AddComponent<TransformPool>();
        spark = GameObject::Create("Spark")->transform();
        smoke = GameObject::Create("Smoke")->transform();
    }
    // Steps frames of a quarter second until that much game time has passed.
    static void Seconds(float seconds) {
        for (float t = 0; t < seconds; t += 0.25f) engine::Application::StepFrame(0.25);
    }
    TransformPool* pool = nullptr;
    Transform* spark = nullptr;  // templates
    Transform* smoke = nullptr;
};

TEST_F(GameObjectCacheTest, ACopyReturnedThisFrameIsNotHandedOutUntilTheNext) {
    Transform* a = pool->CreateFromCache(spark);
    EXPECT_EQ(a->gameObject()->GetName(), "Spark");  // the template's name, no copy suffix
    pool->ReturnToCache(a);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->parent(), pool->transform());
    Transform* b = pool->CreateFromCache(spark);  // same frame: a new copy
    EXPECT_NE(b, a);
    a->gameObject()->hideFlags = engine::HideFlags::HideInHierarchy | engine::HideFlags::DontSave;
    Frame();
    EXPECT_EQ(pool->CreateFromCache(spark), a);  // an older return now
    EXPECT_EQ(a->gameObject()->hideFlags, engine::HideFlags::DontSave);  // shown in the hierarchy again
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(pool->m_TotalCachedCount, 0);
}

TEST_F(GameObjectCacheTest, TheMostRecentEarlierReturnIsTakenFirst) {
    std::vector<Transform*> copies;
    for (int i = 0; i < 3; ++i) copies.push_back(pool->CreateFromCache(spark));
    pool->ReturnToCache(copies[0]);
    Frame();
    pool->ReturnToCache(copies[1]);
    Frame();
    pool->ReturnToCache(copies[2]);  // returned in this frame
    EXPECT_EQ(pool->CreateFromCache(spark), copies[1]);
    EXPECT_EQ(pool->CreateFromCache(spark), copies[0]);
    EXPECT_NE(pool->CreateFromCache(spark), copies[2]);
}

TEST_F(GameObjectCacheTest, CopiesWithoutAGroupOrAtADisabledPoolAreDestroyed) {
    Transform* stranger = GameObject::Create("Stranger")->transform();
    pool->ReturnToCache(stranger);  // no group of that name
    EXPECT_FALSE(stranger->IsAlive());
    Transform* renamed = pool->CreateFromCache(spark);
    renamed->gameObject()->SetName("Spark 2");
    pool->ReturnToCache(renamed);
    EXPECT_FALSE(renamed->IsAlive());

    Transform* kept = pool->CreateFromCache(spark);
    pool->ReturnToCache(kept);
    Frame();
    pool->SetEnabled(false);
    Transform* fresh = pool->CreateFromCache(spark);
    EXPECT_NE(fresh, kept);  // a disabled pool always makes copies
    pool->ReturnToCache(fresh);
    EXPECT_FALSE(fresh->IsAlive());
}

// The trim runs every 10 s of game time when more than the sleep count are
// parked, taking from each group as many of its oldest copies as its lowest
// stock in the period.
TEST_F(GameObjectCacheTest, ThePeriodicTrimTakesEachGroupsLowestStock) {
    struct Case {
        int sparks, smokes;   // parked in each group
        int keptAfterSecond;  // total after the second period's trim
    };
    for (const Case c : {Case{12, 8, 20}, Case{13, 8, 0}}) {
        SCOPED_TRACE(c.sparks + c.smokes);
        TransformPool* p = GameObject::Create("Pool")->AddComponent<TransformPool>();
        std::vector<Transform*> out;
        for (int i = 0; i < c.sparks; ++i) out.push_back(p->CreateFromCache(spark));
        for (int i = 0; i < c.smokes; ++i) out.push_back(p->CreateFromCache(smoke));
        for (Transform* t : out) p->ReturnToCache(t);
        ASSERT_EQ(p->m_TotalCachedCount, c.sparks + c.smokes);
        Seconds(10.5f);  // first period: the groups are new, their lowest marks 0
        EXPECT_EQ(p->m_TotalCachedCount, c.sparks + c.smokes);
        Seconds(10.5f);
        EXPECT_EQ(p->m_TotalCachedCount, c.keptAfterSecond);
    }
}

// Parked copies destroyed by other code leave the list when a take passes
// them; the period's lowest stock follows the list, so the trim never
// reaches past its end.
TEST_F(GameObjectCacheTest, CopiesDestroyedWhileParkedLowerTheLowestStock) {
    std::vector<Transform*> sparks, smokes;
    for (int i = 0; i < 6; ++i) sparks.push_back(pool->CreateFromCache(spark));
    for (int i = 0; i < 25; ++i) smokes.push_back(pool->CreateFromCache(smoke));
    for (Transform* t : sparks) pool->ReturnToCache(t);
    for (Transform* t : smokes) pool->ReturnToCache(t);
    Seconds(10.5f);  // the first period ends: the lowest stocks are 6 and 25
    ASSERT_EQ(pool->m_CachedGroupMap["Spark"].m_LowestStock, 6);
    for (Transform* t : sparks) engine::Object::Destroy(t->gameObject());
    Frame();
    Transform* taken = pool->CreateFromCache(spark);  // passes the six, makes a copy
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(pool->m_CachedGroupMap["Spark"].Count(), 0);
    EXPECT_EQ(pool->m_CachedGroupMap["Spark"].m_LowestStock, 0);
    EXPECT_EQ(pool->m_TotalCachedCount, 25);
    Seconds(10.5f);  // the second period trims the smokes' 25
    EXPECT_EQ(pool->m_TotalCachedCount, 0);
    EXPECT_EQ(pool->m_CachedGroupMap["Smoke"].Count(), 0);
    EXPECT_TRUE(taken->IsAlive());
}

TEST_F(GameObjectCacheTest, APausedGameDoesNotAdvanceThePeriod) {
    pool->m_CachedGroupMap["Spark"].m_LowestStock = 1;
    engine::Time::SetTimeScale(0);
    Seconds(30);
    EXPECT_EQ(pool->m_ResetCountDown, 0.0f);
    engine::Time::SetTimeScale(1);
}

TEST_F(GameObjectCacheTest, TheSleepCountIsOnePerHandleKind) {
    EXPECT_EQ(*TransformPool::SleepCachedCount, 20);
    ShellPool::SetSleepCachedCount(3);
    EXPECT_EQ(*ShellPool::SleepCachedCount, 3);
    EXPECT_EQ(*TransformPool::SleepCachedCount, 20);
}

}  // namespace
}  // namespace arena_assets_test
