/*
 * Checks that state kept in globals starts afresh with each Application. Static values return to
 * their declared start by themselves, while a plain variable does so through a function registered
 * with StaticResets. The resets show both when a new Application starts and after the old one is
 * destroyed. Layer names follow the same rule, and a second Application at the same time is
 * refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/app/Static.h"
#include "engine/math/LayerMask.h"

namespace {

engine::Static<int> s_NextId{100};                       // declared initial value
engine::Static<std::vector<std::string>> s_Living;       // starts empty
engine::Static<engine::Ref<engine::GameObject>> s_Manager;  // a manager accessor
int s_Counter = 7;                                      // plain state, reset by a registered function

// Each run dirties all four globals at its end, so the checks at the top of run 1 fail if any
// value survives run 0.
TEST(Static, EveryApplicationStartsFromTheDeclaredValues) {
    const int resetId = engine::StaticResets::Register([] { s_Counter = 7; });
    for (int run = 0; run < 2; ++run) {
        engine::Application app;
        EXPECT_EQ(*s_NextId, 100) << "run " << run;
        EXPECT_TRUE(s_Living->empty());
        EXPECT_FALSE(*s_Manager);
        EXPECT_EQ(s_Counter, 7);
        (*s_NextId)++;
        s_Living->push_back("unit");
        s_Manager = engine::Ref<engine::GameObject>(engine::GameObject::Create("Manager"));
        s_Counter = 99;
        EXPECT_EQ(*s_NextId, 101);
        EXPECT_TRUE(*s_Manager);
    }
    // Destroying the Application reset them too.
    EXPECT_EQ(*s_NextId, 100);
    EXPECT_TRUE(s_Living->empty());
    EXPECT_EQ(s_Counter, 7);
    engine::StaticResets::Unregister(resetId);
    // Neither 7 nor 99, so a reset that still ran would show.
    s_Counter = 1;
    { engine::Application app; }
    EXPECT_EQ(s_Counter, 1) << "an unregistered reset no longer runs";
}

TEST(Static, AManagerRefReadsAsNoneOnceItsObjectIsGone) {
    engine::Application app;
    engine::GameObject* go = engine::GameObject::Create("Manager");
    s_Manager = engine::Ref<engine::GameObject>(go);
    engine::Object::Destroy(go);
    EXPECT_FALSE(*s_Manager);
}

TEST(Static, LayerNamesStartFromTheBuiltInOnesInEachApplication) {
    {
        engine::Application app;
        engine::LayerMask::SetLayerName(8, "Units");
        EXPECT_EQ(engine::LayerMask::NameToLayer("Units"), 8);
    }
    engine::Application app;
    // -1 is the answer for an unknown name, while the built-in "UI" is still there.
    EXPECT_EQ(engine::LayerMask::NameToLayer("Units"), -1);
    EXPECT_EQ(engine::LayerMask::NameToLayer("UI"), 5);
}

TEST(Static, OnlyOneApplicationAtATime) {
    engine::Application app;
    // The failed construction must also leave the first Application current.
    EXPECT_THROW(engine::Application second, std::logic_error);
    EXPECT_EQ(engine::Application::Current(), &app);
}

}  // namespace
