// The transform's change stamp: every change that moves or removes a
// collider, or reorders a UI tree, raises it, and a parent's change raises
// its children's world stamp.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Quaternion.h"

namespace {

class Plain : public engine::Component {};

TEST(TransformStamp, EachChangeOfPlaceLayerOrEnabledRaisesIt) {
    engine::Application app;
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    engine::GameObject* other = engine::GameObject::Create("Other");
    engine::GameObject::Create("Sibling", other->transform());  // so the child can change its place among siblings
    engine::GameObject* go = engine::GameObject::Create("Child", parent->transform());
    Plain* component = go->AddComponent<Plain>();
    engine::Transform* t = go->transform();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"local position", [&] { t->SetLocalPosition({1, 2, 3}); }},
        {"position", [&] { t->SetPosition({4, 5, 6}); }},
        {"local rotation", [&] { t->SetLocalRotation(engine::Quaternion::Euler(0, 30, 0)); }},
        {"rotation", [&] { t->SetRotation(engine::Quaternion::Euler(0, 60, 0)); }},
        {"scale", [&] { t->SetLocalScale({2, 2, 2}); }},
        {"parent", [&] { t->SetParent(other->transform()); }},
        {"sibling index", [&] { t->SetAsFirstSibling(); }},
        {"layer", [&] { go->SetLayer(9); }},
        {"active", [&] { go->SetActive(false); }},
        {"enabled", [&] { component->SetEnabled(false); }},
    };
    for (const auto& [name, change] : changes) {
        const uint64_t before = t->worldChangeStamp();
        change();
        EXPECT_GT(t->worldChangeStamp(), before) << name;
        EXPECT_EQ(engine::Transform::LastStamp(), t->changeStamp()) << name;
    }
    // Setting the layer it already has changes nothing.
    const uint64_t before = t->worldChangeStamp();
    go->SetLayer(9);
    EXPECT_EQ(t->worldChangeStamp(), before);
    // A parent's move raises the child's world stamp, not its own.
    const uint64_t own = t->changeStamp();
    other->transform()->SetPosition({0, 1, 0});
    EXPECT_EQ(t->changeStamp(), own);
    EXPECT_GT(t->worldChangeStamp(), own);
}

}  // namespace
