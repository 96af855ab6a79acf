/*
 * Checks that the first Inventory added is the one mainInstance returns, that a later one goes
 * away with its whole object, and that unlocked effects keep their order without repeats. Each
 * test builds its Application before it creates objects, and mainInstance is null until a profile
 * is added.
 */
#include <gtest/gtest.h>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "profile/Inventory.h"

namespace {

TEST(Inventory, TheFirstProfileIsTheOneAndASecondDestroysItsObject) {
    for (int run = 0; run < 2; ++run) {  // each Application starts without a profile
        SCOPED_TRACE(run);
        engine::Application app;
        EXPECT_EQ(Inventory::mainInstance(), nullptr);
        auto* first = engine::GameObject::Create("Profile")->AddComponent<Inventory>();
        EXPECT_EQ(Inventory::mainInstance(), first);
        engine::Ref<engine::GameObject> secondObject = engine::GameObject::Create("Profile2");
        secondObject->AddComponent<Inventory>();
        EXPECT_EQ(Inventory::mainInstance(), first);
        // The second object is looked at only after one frame, by which time its destruction must
        // have taken effect and cleared the Ref.
        engine::Application::StepFrame(1.0 / 60.0);
        EXPECT_FALSE(secondObject);
        EXPECT_TRUE(first->IsAlive());
    }
}

TEST(Inventory, UnlockedEffectsAreAddedOnce) {
    engine::Application app;
    auto* inv = engine::GameObject::Create("Profile")->AddComponent<Inventory>();
    EXPECT_FALSE(inv->isUnlockedEffect(1002));
    inv->addUnlockedEffect(1002);
    inv->addUnlockedEffect(1004);
    inv->addUnlockedEffect(1002);
    EXPECT_EQ(inv->unlockEffectArray, (std::vector<int32_t>{1002, 1004}));
    EXPECT_TRUE(inv->isUnlockedEffect(1004));
}

}  // namespace
