// The bullet pool: off it makes and destroys; on it keeps up to a
// template's capacity, reuses the newest free copy at rest, skips copies
// destroyed behind its back, and keeps a reused trail from streaking.

#include "combat/bullets/Bullet.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TrailRenderer.h"
#include "tests/combat/CombatFixture.h"

namespace combat_test {
namespace {

using engine::Vector3;

// Each test gets a scene from the fixture. The pool starts off, so a test that wants copies kept
// calls CacheEnable first.
class BulletPoolTest : public CombatFixture {
protected:
    // The template stays inactive so that it never flies itself; gravity is off so shots keep
    // their speed. Layer 4 is a marker that the reuse test expects back after a shot has flown on
    // another layer.
    Bullet* Template(int cacheSize) {
        engine::GameObject* go = engine::GameObject::Create("Shot");
        go->SetActive(false);
        go->SetLayer(4);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        go->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        Bullet* b = go->AddComponent<Bullet>();
        b->cacheSize = cacheSize;
        b->lifeTime = 3;
        b->initLocalVelocity = {0, 0, 5};
        return b;
    }
    // Activates the copy after taking it, because both the template and a parked copy are
    // inactive.
    static Bullet* Take(Bullet* tmpl, const Vector3& at = Vector3::zero) {
        Bullet* b = Bullet::InstantiateFromCache(tmpl, at, engine::Quaternion::identity);
        b->gameObject()->SetActive(true);
        return b;
    }
};

TEST_F(BulletPoolTest, OffMakesAndDestroys) {
    Bullet* tmpl = Template(3);
    Bullet* a = Take(tmpl);
    EXPECT_EQ(a->cacheKey.Get(), tmpl);
    Bullet::DestroyToCache(a);
    EXPECT_FALSE(a->IsAlive());
    Bullet* b = Take(tmpl);
    EXPECT_NE(a, b);
}

// With room for 3, returning five shots in order parks shots 0, 1 and 2 and destroys 3 and 4. That
// makes shots[2] the newest free copy. Taking it lowers the count to 2, and switching the pool off
// destroys the copies still parked, shots[0] among them.
TEST_F(BulletPoolTest, KeepsUpToCapacityAndReusesTheNewest) {
    Bullet::CacheEnable();
    Bullet* tmpl = Template(3);
    std::vector<Bullet*> shots;
    for (int i = 0; i < 5; ++i) shots.push_back(Take(tmpl));
    for (Bullet* b : shots) Bullet::DestroyToCache(b);
    EXPECT_EQ(Bullet::CachedCount(tmpl), 3u);
    int alive = 0;
    for (Bullet* b : shots) alive += b->IsAlive() ? 1 : 0;
    EXPECT_EQ(alive, 3);
    EXPECT_TRUE(shots[2]->inCache);
    EXPECT_FALSE(shots[2]->gameObject()->activeSelf());
    EXPECT_EQ(shots[2]->gameObject()->hideFlags & engine::HideFlags::HideInHierarchy, engine::HideFlags::HideInHierarchy);
    // The newest free copy comes back first; one taken from a copy finds the same root.
    Bullet* again = Take(shots[0]);
    EXPECT_EQ(again, shots[2]);
    EXPECT_FALSE(again->inCache);
    EXPECT_EQ(again->cacheKey.Get(), tmpl);
    EXPECT_EQ(Bullet::CachedCount(tmpl), 2u);
    Bullet::CacheDisable();
    EXPECT_FALSE(shots[0]->IsAlive());
    EXPECT_FALSE(Bullet::CacheEnabled());
}

// Capacity 0 must act like a pool that is off, even though pooling is enabled.
TEST_F(BulletPoolTest, ZeroCapacityNeverKeeps) {
    Bullet::CacheEnable();
    Bullet* tmpl = Template(0);
    Bullet* a = Take(tmpl);
    Bullet::DestroyToCache(a);
    EXPECT_FALSE(a->IsAlive());
    EXPECT_EQ(Bullet::CachedCount(tmpl), 0u);
}

TEST_F(BulletPoolTest, CopiesDestroyedBehindItsBackAreSkipped) {
    Bullet::CacheEnable();
    Bullet* tmpl = Template(4);
    std::vector<Bullet*> shots;
    for (int i = 0; i < 3; ++i) shots.push_back(Take(tmpl));
    for (Bullet* b : shots) Bullet::DestroyToCache(b);
    // A scene change takes the parked copies with it.
    for (Bullet* b : shots) engine::Object::DestroyImmediate(b->gameObject());
    // The count covers living copies only, so the three destroyed ones leave 0, and the next take
    // has to build a new bullet.
    EXPECT_EQ(Bullet::CachedCount(tmpl), 0u);
    Bullet* fresh = Take(tmpl);
    for (Bullet* b : shots) EXPECT_NE(fresh, b);
    EXPECT_TRUE(fresh->IsAlive());
}

TEST_F(BulletPoolTest, ReusedBulletStartsAtRestWithTheTemplatesValues) {
    Bullet::CacheEnable();
    Bullet* tmpl = Template(2);
    // The trail hangs on a child of the template, so each copy carries its own.
    engine::GameObject* trailGo = engine::GameObject::Create("Trail", tmpl->transform());
    trailGo->AddComponent<engine::TrailRenderer>()->SetTime(0.8f);
    Bullet* a = Take(tmpl, {0, 0, 0});
    UnitBattleAttrib atk;
    SkillEvent e;
    // The last argument becomes the bullet's layer, 6 instead of 4, so finding 4 after reuse
    // proves that the layer was restored.
    a->init(nullptr, nullptr, 1, &e, atk, {0, 0, 20}, 6);
    EXPECT_EQ(a->gameObject()->layer(), 6);
    EXPECT_EQ(a->sourceSideId, 2);  // no source: the hostile side
    Step(3);
    a->penetrateUnit = true;  // changed in flight; the template's value comes back
    Bullet::DestroyToCache(a);
    EXPECT_FALSE(a->BulletEvent());
    Bullet* b = Take(tmpl, {5, 0, 0});
    // The checks below mean something only if this is the same object, so the test stops here
    // otherwise.
    ASSERT_EQ(b, a);
    auto* body = b->gameObject()->GetComponent<engine::Rigidbody>();
    EXPECT_EQ(body->velocity(), Vector3::zero);
    EXPECT_EQ(b->gameObject()->layer(), 4);
    EXPECT_FALSE(b->penetrateUnit);
    EXPECT_EQ(b->transform()->position(), (Vector3{5, 0, 0}));
    auto* trail = b->gameObject()->GetComponentInChildren<engine::TrailRenderer>();
    EXPECT_EQ(trail->time(), 0);  // no streak from where it last flew
    // The trail time stays 0 right after the jump to the new position and returns to the
    // template's 0.8 within these steps.
    Step(5);
    EXPECT_FLOAT_EQ(trail->time(), 0.8f);
}

TEST_F(BulletPoolTest, LifeEndReturnsTheBulletToThePool) {
    Bullet::CacheEnable();
    Bullet* tmpl = Template(2);
    // Set before the take, since a copy gets its values from the template.
    tmpl->lifeTime = 0.1f;
    Bullet* a = Take(tmpl);
    UnitBattleAttrib atk;
    // Source, skill and event are all null, so the life end must work without them.
    a->init(nullptr, nullptr, 1, nullptr, atk, Vector3::zero, 0);
    // Ten steps of 0.02 s make 0.2 s, past the life of 0.1 s.
    Step(10);
    EXPECT_TRUE(a->IsAlive());
    EXPECT_TRUE(a->inCache);
    EXPECT_EQ(Bullet::CachedCount(tmpl), 1u);
}

}  // namespace
}  // namespace combat_test
