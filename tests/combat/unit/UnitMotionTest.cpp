// Knock-back: the merge rule, sliding on the ground, walking's priority,
// the control lock, and the conversions of event vectors.
#include "UnitFixture.h"

#include "engine/physics/CharacterController.h"

namespace unittest {
namespace {

class MotionTest : public UnitFixture {
protected:
    void SetUp() override {
        unit = MakeUnit({.name = "U", .side = 2});
        Steps(5);  // settled on the floor
    }
    Unit* unit = nullptr;
};

TEST_F(MotionTest, ImpactsMergeAlongTheCurrentMotionAndAddAgainstIt) {
    unit->impactVelocity = {0, 0, 10};
    unit->addImpact({0, 0, 4});  // same way, slower: unchanged
    EXPECT_EQ(unit->impactVelocity, engine::Vector3(0, 0, 10));
    unit->addImpact({3, 0, 12});  // same way, faster: raised, sideways part added
    EXPECT_NEAR(unit->impactVelocity.z, 12, 1e-5f);
    EXPECT_NEAR(unit->impactVelocity.x, 3, 1e-5f);
    unit->impactVelocity = {0, 0, 10};
    unit->addImpact({0, 0, -25});  // against: added, reversed
    EXPECT_NEAR(unit->impactVelocity.z, -15, 1e-5f);
}

TEST_F(MotionTest, AGroundedKnockBackStopsAfterAboutHalfASecond) {
    unit->addImpact({0, 0, 10});
    const float z0 = unit->transform()->position().z;
    Steps(24);
    EXPECT_GT(std::abs(unit->impactVelocity.z), 0.0f);
    Steps(4);
    EXPECT_NEAR(unit->impactVelocity.z, 0, 1e-4f);
    const float slid = unit->transform()->position().z - z0;
    EXPECT_NEAR(slid, 2.5f, 0.3f);  // v^2 / 2a
}

TEST_F(MotionTest, WalkingTakesPriorityOverAKnockBack) {
    unit->setPendingAction(ActionEnum::WALK, engine::Vector3(1, 0, 0));
    Steps(1);
    unit->addImpact({0, 0, 10});
    Steps(1);
    EXPECT_EQ(unit->impactVelocity, engine::Vector3::zero);
}

TEST_F(MotionTest, AControlLockedUnitNeitherWalksNorSlidesButKeepsFalling) {
    unit->addControlDisabledTime(1);
    const engine::Vector3 p0 = unit->transform()->position();
    unit->characterControllerBoundedSimpleMove({5, 0, 0});
    unit->characterControllerBoundedMove({0, 0, 1});
    EXPECT_EQ(unit->transform()->position(), p0);
    unit->impactVelocity = {0, 0, 10};
    // The action update (and with it the knock-back step) is skipped while locked.
    Steps(10);
    EXPECT_EQ(unit->transform()->position().z, p0.z);
}

TEST_F(MotionTest, EventVectorsTurnIntoWorldSpace) {
    unit->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));  // facing +x
    const engine::Vector3 own = unit->transformVectorEulerY({1, 2, 3});
    EXPECT_NEAR(own.x, 3, 1e-5f);
    EXPECT_NEAR(own.y, 2, 1e-5f);
    EXPECT_NEAR(own.z, -1, 1e-5f);
    const engine::Vector3 radial = unit->transformVectorRadial({0, 1, 5}, {0, 7, -2});  // along -z
    EXPECT_NEAR(radial.z, -5, 1e-5f);
    EXPECT_NEAR(radial.y, 1, 1e-5f);
    // A vertical direction falls back to the unit's heading.
    const engine::Vector3 up = unit->transformVectorRadial({0, 0, 1}, {0, 3, 0});
    EXPECT_NEAR(up.x, 1, 1e-5f);
}

}  // namespace
}  // namespace unittest
