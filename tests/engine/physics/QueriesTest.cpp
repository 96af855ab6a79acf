// Queries: each shape against each query, casts from inside, result order
// and ties, the trigger rule, layers, poses set by code, bad input.
#include <cmath>
#include <functional>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/core/app/Log.h"

namespace physicstest {
namespace {

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Vector3;

// One target of each kind, centred at (0, 0, 5), about 1 m across.
engine::Collider* MakeTarget(const std::string& kind) {
    engine::GameObject* go = engine::GameObject::Create(kind);
    // Each target reaches 0.5 towards the origin, so the tests can expect one front surface, at z
    // = 4.5, for all kinds.
    go->transform()->SetPosition({0, 0, 5});
    if (kind == "box") {
        go->AddComponent<engine::BoxCollider>();
        return go->GetComponent<engine::Collider>();
    }
    if (kind == "sphere") return go->AddComponent<engine::SphereCollider>();
    if (kind == "capsule") {
        auto* c = go->AddComponent<engine::CapsuleCollider>();
        // Twice the radius of 0.5, so no straight part is left between the caps and the capsule
        // has the extent of a unit sphere.
        c->SetHeight(1);
        return c;
    }
    if (kind == "controller") {
        auto* c = go->AddComponent<engine::CharacterController>();
        c->SetHeight(1);
        return c;
    }
    if (kind == "body") {
        // Here the collider is carried by a body on the same object, unlike the plain box above.
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return go->AddComponent<engine::BoxCollider>();
    }
    // A mesh: a unit quad facing -z at z = 4.5.
    auto* m = go->AddComponent<engine::MeshCollider>();
    // Vertices are local: z = -0.5 plus the object's 5 gives 4.5. The two triangles share the
    // diagonal from 0 to 2. A right-handed cross product of their edges points to +z, while the
    // tests expect -z, so the order of the indices matters for any other handedness of the normal.
    m->SetMesh({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}},
               {0, 1, 2, 0, 2, 3});
    return m;
}

// The parameter is the kind handed to MakeTarget. A string it does not know falls through to the
// mesh, so a misspelt kind would test the mesh again.
class ShapeQueries : public PhysicsFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShapeQueries, EveryQueryMeetsTheShapeAtItsSurface) {
    engine::Collider* target = MakeTarget(GetParam());
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider, target);
    // The ray starts at the origin with a unit direction, so the distance and the z of the point
    // are the same number.
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
    EXPECT_NEAR(hit.point.z, 4.5f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1, 0.01f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));  // too short
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 20));   // the other way

    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider, target);
    // The distance is how far the sphere's centre travels: it stops one radius before the surface,
    // at 4.5 - 0.25.
    EXPECT_NEAR(hit.distance, 4.25f, 0.03f);
    // A sphere passing beside it meets it only when wide enough.
    EXPECT_FALSE(Physics::SphereCast({1.2f, 0, 0}, 0.5f, {0, 0, 1}, hit, 20));
    // The path runs 1.2 to the side of the target's centre, whose half width is 0.5, which leaves
    // a gap of 0.7. A radius of 0.5 passes and one of 0.8 touches.
    EXPECT_TRUE(Physics::SphereCast({1.2f, 0, 0}, 0.8f, {0, 0, 1}, hit, 20));

    // The front surface is 0.5 from this centre, within the radius of 0.6. From z = 3.5 below it
    // is 1.0 away, beyond the radius of 0.4.
    const auto near = Physics::OverlapSphere({0, 0, 4.0f}, 0.6f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], target);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3.5f}, 0.4f).empty());
    // CheckSphere must agree with OverlapSphere on the same two spheres.
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 4.0f}, 0.6f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 3.5f}, 0.4f));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeQueries,
                         ::testing::Values("box", "sphere", "capsule", "controller", "body", "mesh"));

TEST_F(PhysicsFixture, CastsSkipWhatTheyStartIn) {
    // A ray and a sphere cast from inside a box meet the wall behind it, not the box.
    Box("Inside", {0, 0, 0}, {2, 2, 2});
    engine::BoxCollider* wall = Box("Wall", {0, 0, 6}, {4, 4, 1});
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, wall);
    // The wall is 1 deep around z = 6, so its near face is at 5.5.
    EXPECT_NEAR(hit.distance, 5.5f, 0.01f);
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, wall);
    // A sphere cast whose start only overlaps the box's face skips it too.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 1.3f}, 0.5f, {0, 0, 1}, hit));
    // The sphere reaches back to z = 1.3 - 0.5 = 0.8, behind the box's face at 1, though its
    // centre is outside. Touching at the start is enough to be skipped.
    EXPECT_EQ(hit.collider, wall);
    // A ray from the floor's top face (a unit's feet) skips the floor.
    engine::BoxCollider* floor = Floor();
    // The ray starts at y = 0, on the face itself, and runs along it. Started 1 higher and pointed
    // down, the ray below does meet the same floor.
    EXPECT_FALSE(Physics::Raycast({10, 0, 10}, {1, 0, 0}, hit, 5));
    EXPECT_TRUE(Physics::Raycast({10, 1, 10}, {0, -1, 0}, hit, 5));
    EXPECT_EQ(hit.collider, floor);
}

TEST_F(PhysicsFixture, AllResultsComeByDistanceThenCreation) {
    // Made far one first: the order is by distance, not by creation.
    engine::BoxCollider* far = Box("Far", {0, 0, 9}, {1, 1, 1});
    engine::BoxCollider* nearA = Box("NearA", {0, 0, 3}, {1, 1, 1});
    engine::BoxCollider* nearB = Box("NearB", {0, 0, 3}, {1, 1, 1});  // the same place: a tie
    engine::BoxCollider* mid = Box("Mid", {0, 0, 6}, {1, 1, 1});
    // The front faces are at 2.5 for both near boxes, 5.5 for Mid and 8.5 for Far. The tie at 2.5
    // goes to NearA, which was made before NearB.
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].collider, nearA);
    EXPECT_EQ(hits[1].collider, nearB);
    EXPECT_EQ(hits[2].collider, mid);
    EXPECT_EQ(hits[3].collider, far);
    // The sweep's radius shortens the distances by 0.2 alike, so the order stays that of the rays.
    const auto swept = Physics::SphereCastAll({0, 0, 0}, 0.2f, {0, 0, 1});
    ASSERT_EQ(swept.size(), 4u);
    EXPECT_EQ(swept[0].collider, nearA);
    EXPECT_EQ(swept[1].collider, nearB);
    EXPECT_EQ(swept[3].collider, far);
    // One hit: the nearest, the tie to the earlier collider.
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, nearA);
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, nearA);
    // Overlaps in creation order, whatever the distance.
    const auto all = Physics::OverlapSphere({0, 0, 6}, 4);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], far);
    EXPECT_EQ(all[1], nearA);
    EXPECT_EQ(all[2], nearB);
    // Mid lies at the centre of the sphere and still comes last, since it was made last.
    EXPECT_EQ(all[3], mid);
}

TEST_F(PhysicsFixture, TheTriggerRuleAndTheLayerMaskChooseWhatCounts) {
    // The trigger stands in front of the wall, so whenever it counts it is the nearest hit, and
    // when it does not the ray goes on to the wall.
    engine::BoxCollider* zone = Box("Zone", {0, 0, 3}, {1, 1, 1}, true);
    engine::BoxCollider* wall = Box("Wall", {0, 0, 6}, {1, 1, 1});
    wall->gameObject()->SetLayer(9);
    engine::RaycastHit hit;
    struct Case {
        QueryTriggerInteraction rule;
        // Has a say just under UseGlobal. The Ignore and Collide rows with all layers set it
        // against their rule, to show that the explicit rule wins.
        bool global;
        // Bit n admits layer n. The zone is on layer 0 and the wall on layer 9.
        int32_t mask;
        engine::Collider* expected;
    };
    // In the last row both filters work at once: the rule drops the zone and the mask drops the
    // wall, so nothing is left to hit.
    const Case cases[] = {
        {QueryTriggerInteraction::UseGlobal, true, Physics::kAllLayers, zone},
        {QueryTriggerInteraction::UseGlobal, false, Physics::kAllLayers, wall},
        {QueryTriggerInteraction::Ignore, true, Physics::kAllLayers, wall},
        {QueryTriggerInteraction::Collide, false, Physics::kAllLayers, zone},
        {QueryTriggerInteraction::Collide, true, 1 << 9, wall},
        {QueryTriggerInteraction::Collide, true, 1 << 0, zone},
        {QueryTriggerInteraction::Ignore, true, 1 << 0, nullptr},
    };
    for (const Case& c : cases) {
        // Set anew for each case, since it is a setting of the world and would otherwise carry
        // over from the row before.
        Physics::SetQueriesHitTriggers(c.global);
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20, c.mask, c.rule);
        // After a miss `hit` is not read, because it is shared by the cases and may still hold an
        // earlier result.
        EXPECT_EQ(found ? hit.collider : nullptr, c.expected) << static_cast<int>(c.rule) << " " << c.mask;
        // The zone ends at 3.5 and the wall begins at 5.5, both 1 from this centre and so within
        // the radius of 2. When both count, the zone comes first because it was made first.
        const auto over = Physics::OverlapSphere({0, 0, 4.5f}, 2, c.mask, c.rule);
        EXPECT_EQ(over.empty() ? nullptr : over[0], c.expected);
    }
}

// No frame is stepped here, so each query has to take in the changes made since the last one by
// itself.
TEST_F(PhysicsFixture, PosesLayersAndFlagsSetByCodeAreSeenByTheNextQuery) {
    engine::BoxCollider* box = Box("Box", {0, 0, 5}, {1, 1, 1});
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->transform()->SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The centre is now at 8 and the face half a metre nearer.
    EXPECT_NEAR(hit.distance, 7.5f, 0.01f);
    // A parent's move carries it.
    engine::GameObject* parent = Make("Parent", {0, 0, 0});
    // The parent is at the origin with no scale or turn, so the box has the same position in the
    // parent and in the world: z = 8.
    box->transform()->SetParent(parent->transform());
    parent->transform()->SetPosition({0, 0, -2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The centre moves to 8 - 2 = 6, which puts the face at 5.5.
    EXPECT_NEAR(hit.distance, 5.5f, 0.01f);
    // The shape follows the scale.
    parent->transform()->SetLocalScale({1, 1, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.point.z, -2 + 8 * 3 - 1.5f, 0.01f);  // local z 8 and depth 1, both stretched
    EXPECT_NEAR(hit.collider->bounds().extents.z, 1.5f, 1e-4f);
    // Layer, enabled and active changes.
    box->gameObject()->SetLayer(7);
    // The same ray is cast with the old layer's bit and then with the new one's, so a collider
    // still filed under layer 0 fails both checks.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 0));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 7));
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // The box itself stays enabled; an inactive parent alone takes it out of the queries, and
    // activating the parent brings it back.
    parent->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    parent->SetActive(true);
    box->SetSize({1, 1, 0.1f});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The size is local: 0.1 times the parent's scale of 3 is 0.3 deep, half of which is 0.15.
    EXPECT_NEAR(hit.collider->bounds().extents.z, 0.15f, 1e-4f);
}

// Between two queries the world looks only at the transforms the change log
// names; each change below comes after a settled query (the tree unchanged),
// so it is found there or, past the log's reach, by the full walk.
TEST_F(PhysicsFixture, ChangesSinceTheLastQueryAreSeenHoweverManyCameBetween) {
    // The collider hangs two levels below this object, so moving it changes the collider's pose
    // without touching the collider's own transform.
    engine::GameObject* grand = Make("Grand", {0, 0, 0});
    engine::GameObject* mid = Make("Mid", {0, 0, 0}, grand->transform());
    engine::BoxCollider* box = Box("Box", {0, 0, 5}, {1, 1, 1});
    box->transform()->SetParent(mid->transform());
    // Kept at x = 10, away from the first tree, so the rays for the two trees do not meet each
    // other's colliders.
    engine::GameObject* cart = Make("Cart", {10, 0, 0});
    cart->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    engine::GameObject* wheel = Make("Wheel", {10, 0, 5}, cart->transform());
    wheel->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    engine::Transform* noise = Make("Noise", {50, 50, 50})->transform();  // no collider at or below it
    auto churn = [&](uint64_t n) {
        // Each call gives a new z, so each one is a real change of position.
        for (uint64_t i = 0; i < n; ++i) noise->SetPosition({50, 50, static_cast<float>(i)});
    };
    const uint64_t log = engine::Transform::kChangeLogSize;
    struct Case {
        const char* name;
        std::function<void()> change;
        Vector3 origin;
        // Depends on the rows before it, because the cases run in order on the same objects and
        // nothing is put back.
        float distance;  // along +z to the first hit
    };
    // The box's numbers add up as follows. Grand at -2 puts it at 3, face 2.5. Mid's scale of 2
    // puts it at -2 + 10 = 8 with half depth 1, face 7. Size 3 makes the half depth 3, face 5.
    // Local z 3 puts it at -2 + 6 = 4, face 1, and local z 4 at 6, face 3. The wheel's face goes
    // from 3 - 0.5 = 2.5 to 1.5 when the cart moves back by 1.
    const Case cases[] = {
        {"a grandparent moves", [&] { grand->transform()->SetPosition({0, 0, -2}); }, {0, 0, 0}, 2.5f},
        {"a carried collider moves in its body", [&] { wheel->transform()->SetLocalPosition({0, 0, 3}); },
         {10, 0, 0}, 2.5f},
        {"the body moves", [&] { cart->transform()->SetPosition({10, 0, -1}); }, {10, 0, 0}, 1.5f},
        {"the parent rescales", [&] { mid->transform()->SetLocalScale({1, 1, 2}); }, {0, 0, 0}, 7.0f},
        {"the shape changes", [&] { box->SetSize({1, 1, 3}); }, {0, 0, 0}, 5.0f},
        {"a move then as many changes as the log holds",
         [&] {
             // The move and log - 1 further changes make exactly as many as the log holds, so the
             // move is its oldest entry.
             box->transform()->SetLocalPosition({0, 0, 3});
             churn(log - 1);
         },
         {0, 0, 0}, 1.0f},
        {"a move then more changes than the log holds",
         [&] {
             // One change more than above, so the move no longer fits in the log and has to be
             // found by the full walk.
             box->transform()->SetLocalPosition({0, 0, 4});
             churn(log);
         },
         {0, 0, 0}, 3.0f},
    };
    engine::RaycastHit hit;
    // Settles the world after the setup, so that the first case is seen as a change and not as
    // part of the first build.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    for (const Case& c : cases) {
        c.change();
        // Besides checking the case, this query settles the world for the next one.
        ASSERT_TRUE(Physics::Raycast(c.origin, {0, 0, 1}, hit)) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 0.01f) << c.name;
    }
}

TEST_F(PhysicsFixture, BoundsAndClosestPointsAnswerOutsideTheWorld) {
    engine::GameObject* go = Make("Off", {1, 2, 3});
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(2);
    go->transform()->SetLocalScale({1, 3, 1});
    // A disabled collider takes no part in the queries, yet its bounds and closest points must
    // still be worked out from its transform.
    sphere->SetEnabled(false);
    // A sphere stays round under an uneven scale and takes the largest axis: radius 2 times 3 is
    // 6.
    EXPECT_NEAR(sphere->bounds().extents.y, 6, 1e-5f);
    // The top of the sphere is at 2 + 6.
    EXPECT_NEAR(sphere->ClosestPoint({1, 20, 3}).y, 8, 1e-4f);
    EXPECT_EQ(sphere->ClosestPoint({1, 2.5f, 3}), Vector3(1, 2.5f, 3));  // inside: the point itself
    // x is 1 + 6 = 7 although the scale along x is 1, so the enlarged radius holds in all
    // directions.
    EXPECT_NEAR(sphere->ClosestPointOnBounds({100, 2, 3}).x, 7, 1e-4f);
    auto* capsule = Make("Cap", {0, 0, 0})->AddComponent<engine::CapsuleCollider>();
    capsule->SetDirection(0);
    // Direction 0 lays the capsule along x, so half its height shows in x and its radius in y.
    EXPECT_NEAR(capsule->bounds().extents.x, 1, 1e-5f);
    EXPECT_NEAR(capsule->bounds().extents.y, 0.5f, 1e-5f);
}

TEST_F(PhysicsFixture, NonFiniteInputHitsNothingAndWarnsOnce) {
    Box("Box", {0, 0, 5}, {1, 1, 1});
    // Made before the queries, so that it catches the warning whichever of them raises it.
    engine::LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    engine::RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, nan, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, nan).empty());
    EXPECT_FALSE(Physics::CheckSphere({0, nan, 5}, 1));
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, nan, 1}).empty());
    // Zero is finite, so this is refused for its missing length and must not add to the NaN
    // warnings counted below.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));  // no direction
    // Five queries above carry a NaN, in an origin, a radius or a direction, and share one warning
    // between them.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "NaN"), 1);
}

}  // namespace
}  // namespace physicstest
