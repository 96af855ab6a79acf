// Zone and contact notices: which pairs form, their order, stay and left,
// disabled colliders and components, attached bodies, the ignore table.
#include "PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Vector3;

// Matches the fragment anywhere in a line, so an object whose own name contained it would be
// dropped too. Heard() stays as it is, which lets the caller still index the full list afterwards.
std::vector<std::string> Without(const std::string& fragment) {
    std::vector<std::string> out;
    for (const std::string& s : Heard())
        if (s.find(fragment) == std::string::npos) out.push_back(s);
    return out;
}

TEST_F(PhysicsFixture, AControllerWalkingThroughAZoneHearsEnteredStayAndLeft) {
    Floor();
    engine::BoxCollider* zone = Box("Zone", {3, 1, 0}, {2, 2, 2}, true);
    zone->gameObject()->AddComponent<Listener>();
    engine::CharacterController* walker = Walker("Walker", {0, 0, 0});
    walker->gameObject()->AddComponent<Listener>();
    // Sixty moves of 0.1 take the walker from x = 0 to about x = 6, past the zone centred at x =
    // 3, so both the entering and the leaving fall inside the loop. Each move is followed by its
    // own step, which gives the pair steps in which it is seen to last.
    for (int i = 0; i < 60; ++i) {
        walker->Move({0.1f, 0, 0});
        Steps(1);
    }
    const std::vector<std::string> expected = {
        "Zone:ZoneEntered:Walker", "Walker:ZoneEntered:Zone", "Zone:ZoneLeft:Walker", "Walker:ZoneLeft:Zone"};
    EXPECT_EQ(Without("Stay"), expected);
    // Stays come in the steps between, never in the first step of the pair.
    const auto& heard = Heard();
    // Two entered, at least two stays and two left make six. This is an ASSERT because the lines
    // below index into the list, and a shorter one would be read past its end.
    ASSERT_GE(heard.size(), 6u);
    EXPECT_EQ(heard[2], "Zone:ZoneStay:Walker");
    EXPECT_EQ(heard[3], "Walker:ZoneStay:Zone");
}

TEST_F(PhysicsFixture, OnlyPairsWithABodyOrAControllerForm) {
    struct Case {
        const char* name;
        bool otherOnBody;
        // Read only when otherOnBody is set; the rows without a body leave it false.
        bool otherKinematic;
        bool otherTrigger;
        bool expectPair;
    };
    const Case cases[] = {
        {"static solid in a static zone", false, false, false, false},
        {"kinematic body in a zone", true, true, false, true},
        {"kinematic trigger on a body in a zone", true, true, true, true},
        {"two static zones", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list outlives a round of the loop, so notices from the previous case would otherwise
        // count as a pair here.
        Heard().clear();
        auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        zone->gameObject()->AddComponent<Listener>();
        // Shares its centre with the zone, so overlap is given in each case and just the body and
        // the trigger flag decide the result.
        engine::GameObject* other = Make("Other", {0, 0, 0});
        if (c.otherOnBody) other->AddComponent<engine::Rigidbody>()->SetIsKinematic(c.otherKinematic);
        auto* box = other->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(c.otherTrigger);
        Steps(2);
        // The zone carries the sole listener, so any entry at all means that a pair formed. Which
        // notice it was does not matter here.
        EXPECT_EQ(!Heard().empty(), c.expectPair);
        // Both objects go at once, because the next case builds its own at the same spot and
        // leftovers would pair with them.
        engine::Object::DestroyImmediate(zone->gameObject());
        engine::Object::DestroyImmediate(other);
    }
}

TEST_F(PhysicsFixture, APairEndsWithoutALeftWhenAColliderLeavesTheWorld) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    // With stays recorded, the exact counts below would depend on the number of steps taken.
    zone->gameObject()->AddComponent<Listener>()->recordStay = false;
    engine::GameObject* mover = Make("Mover", {0, 0, 0});
    mover->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* box = mover->AddComponent<engine::BoxCollider>();
    Steps(2);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Zone:ZoneEntered:Mover"});
    // Three further steps give a left notice ample time to show up, and the count must still be
    // one.
    box->SetEnabled(false);
    Steps(3);
    EXPECT_EQ(Heard().size(), 1u);  // no left
    box->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(Heard().back(), "Zone:ZoneEntered:Mover");  // a new pair
    // Deactivating the whole object ends the pair as silently as disabling its collider did;
    // activating it again adds the third entered notice.
    mover->SetActive(false);
    Steps(2);
    mover->SetActive(true);
    Steps(2);
    const std::vector<std::string> expected = {"Zone:ZoneEntered:Mover", "Zone:ZoneEntered:Mover",
                                               "Zone:ZoneEntered:Mover"};
    EXPECT_EQ(Heard(), expected);
}

TEST_F(PhysicsFixture, NoticesReachDisabledComponentsAndTheBodysObject) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->gameObject()->AddComponent<Listener>()->SetEnabled(false);
    engine::GameObject* body = Make("Body", {0, 0, 0});
    body->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    body->AddComponent<Listener>()->recordStay = false;
    // The collider sits on a child while the Rigidbody is on the parent, which separates the two
    // objects a notice could go to.
    engine::GameObject* part = Make("Part", {0, 0, 0}, body->transform());
    part->AddComponent<engine::BoxCollider>();
    part->AddComponent<Listener>()->recordStay = false;
    zone->gameObject()->GetComponent<Listener>()->recordStay = false;
    Steps(2);
    // The zone's listener is disabled and still comes first. The zone is told of Part, the
    // collider's object, not of Body; then Part hears of the zone, and Body hears the same after
    // it.
    const std::vector<std::string> expected = {"Zone:ZoneEntered:Part", "Part:ZoneEntered:Zone",
                                               "Body:ZoneEntered:Zone"};
    EXPECT_EQ(Heard(), expected);
}

TEST_F(PhysicsFixture, AFallingBodyTouchesTheFloorWithContactNotices) {
    Floor()->gameObject()->AddComponent<Listener>()->recordStay = false;
    engine::SphereCollider* ball = Ball("Ball", {0, 1, 0}, 0.5f, true);
    ball->gameObject()->AddComponent<Listener>()->recordStay = false;
    Steps(60);
    // A single entered notice per side also shows that the ball does not bounce off and land again
    // within the 60 steps.
    const std::vector<std::string> expected = {"Floor:ContactEntered:Ball", "Ball:ContactEntered:Floor"};
    EXPECT_EQ(Heard(), expected);
    // The centre of a ball of radius 0.5 rests at y = 0.5; the tolerance leaves room for the
    // solver to let it sink in or hover slightly.
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
    // Lifted away by code, the pair ends with a left notice.
    ball->attachedRigidbody()->SetIsKinematic(true);
    // Now kinematic, the ball stays at y = 5 instead of falling back during the two steps.
    ball->transform()->SetPosition({0, 5, 0});
    Steps(2);
    ASSERT_EQ(Heard().size(), 4u);
    EXPECT_EQ(Heard()[2], "Floor:ContactLeft:Ball");
    EXPECT_EQ(Heard()[3], "Ball:ContactLeft:Floor");
}

TEST_F(PhysicsFixture, TheIgnoreTableKeepsLayersApart) {
    engine::Physics::IgnoreLayerCollision(10, 8);
    // Set as (10, 8) and asked as (8, 10): the order of the two layers makes no difference.
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(8, 10));
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->gameObject()->SetLayer(8);
    zone->gameObject()->AddComponent<Listener>()->recordStay = false;
    engine::GameObject* bullet = Make("Bullet", {0, 0, 0});
    bullet->SetLayer(10);
    bullet->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // A kinematic trigger in a zone does pair by default, so the silence that follows comes from
    // the table alone.
    bullet->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
    Steps(2);
    EXPECT_TRUE(Heard().empty());
    // Moved to another layer, it is filtered by its new layer at the next step.
    bullet->SetLayer(11);
    Steps(2);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Zone:ZoneEntered:Bullet"});
    // A controller walks through a wall on an ignored layer.
    Floor();
    // Stands at x = 2, between the walker's start at x = 0 and its goal at x = 4, on the same z of
    // 5. Wall and walker get layers 10 and 8, the pair ignored above.
    engine::BoxCollider* wall = Box("Wall", {2, 1, 5}, {0.5f, 2, 4});
    wall->gameObject()->SetLayer(10);
    engine::CharacterController* walker = Walker("Walker", {0, 0, 5});
    walker->gameObject()->SetLayer(8);
    // One long move: a wall that still blocked would stop the walker short of x = 2, far outside
    // the tolerance around 4.
    walker->Move({4, 0, 0});
    EXPECT_NEAR(walker->transform()->position().x, 4, 0.01f);
}

}  // namespace
}  // namespace physicstest
