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
        EXPECT_EQ(engine::Transform::ChangedAt(t->changeStamp()), t) << name;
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

// The log names the transform of each of its last kChangeLogSize stamps, and
// nothing for a stamp older than that or not yet handed out.
TEST(TransformStamp, TheChangeLogNamesTheTransformOfEachRecentStamp) {
    engine::Application app;
    engine::Transform* a = engine::GameObject::Create("A")->transform();
    engine::Transform* b = engine::GameObject::Create("B")->transform();
    a->SetPosition({1, 0, 0});
    const uint64_t first = engine::Transform::LastStamp();
    b->SetPosition({2, 0, 0});
    EXPECT_EQ(engine::Transform::ChangedAt(first), a);
    EXPECT_EQ(engine::Transform::ChangedAt(first + 1), b);
    EXPECT_EQ(engine::Transform::ChangedAt(first + 2), nullptr);
    EXPECT_EQ(engine::Transform::ChangedAt(0), nullptr);
    // A stamp stays in the log until kChangeLogSize newer ones came.
    while (engine::Transform::LastStamp() - first < engine::Transform::kChangeLogSize - 1) b->MarkChanged();
    EXPECT_EQ(engine::Transform::ChangedAt(first), a);
    b->MarkChanged();
    EXPECT_EQ(engine::Transform::ChangedAt(first), nullptr);
    EXPECT_EQ(engine::Transform::ChangedAt(engine::Transform::LastStamp()), b);
}

}  // namespace
