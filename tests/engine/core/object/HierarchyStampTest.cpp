// The transform's hierarchy stamp: it rises on the parent whenever the
// parent's list of children changes (made, re-parented in or away, moved to
// another index, activated or deactivated, destroyed, compacted away) and
// stays put for changes that leave the list as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"

namespace {

using engine::GameObject;
using engine::Transform;

// The cases run in order on one shared tree, and each starts from what the earlier ones left. B,
// for example, is destroyed under Q because an earlier case moved it there, so Q's stamp rises and
// not P's. Reordering the cases changes the expected lists.
TEST(HierarchyStamp, RisesOnTheParentWhoseChildrenListChanged) {
    engine::Application app;
    GameObject* p = GameObject::Create("P");
    GameObject* q = GameObject::Create("Q");
    GameObject* a = GameObject::Create("A", p->transform());
    GameObject* b = GameObject::Create("B", p->transform());
    GameObject* c = GameObject::Create("C", p->transform());
    GameObject* g = GameObject::Create("G", a->transform());
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<GameObject*> rise;  // whose stamps rise; every other listed one stays
    };
    // Destroying C counts twice for P: once when C is marked and once more when the end of the
    // frame takes it out of the list.
    const std::vector<Case> cases = {
        {"a child made under it", [&] { GameObject::Create("N", p->transform()); }, {p}},
        {"a child re-parented away", [&] { b->transform()->SetParent(q->transform()); }, {p, q}},
        {"a child moved first", [&] { c->transform()->SetAsFirstSibling(); }, {p}},
        {"a child deactivated", [&] { a->SetActive(false); }, {p}},
        {"a child activated again", [&] { a->SetActive(true); }, {p}},
        {"a child given the active flag it has", [&] { a->SetActive(true); }, {}},
        {"a child moved in space", [&] { a->transform()->SetLocalPosition({1, 2, 3}); }, {}},
        {"a grandchild deactivated", [&] { g->SetActive(false); }, {a}},
        {"a child destroyed (marked)", [&] { GameObject::Destroy(c); }, {p}},
        {"the destroyed child leaves the list at the frame's end", [&] { engine::Application::StepFrame(0.01); }, {p}},
        {"a child destroyed at once", [&] { engine::Object::DestroyImmediate(b); }, {q}},
    };
    // B and C are left out because cases destroy them, and their transforms could not be read
    // afterwards.
    const std::vector<GameObject*> watched = {p, q, a, g};
    for (const Case& k : cases) {
        std::vector<uint64_t> before;
        for (GameObject* w : watched) before.push_back(w->transform()->hierarchyStamp());
        const uint64_t lastBefore = Transform::LastHierarchyStamp();
        k.change();
        for (size_t i = 0; i < watched.size(); ++i) {
            const bool rises = std::find(k.rise.begin(), k.rise.end(), watched[i]) != k.rise.end();
            const uint64_t now = watched[i]->transform()->hierarchyStamp();
            if (rises) {
                EXPECT_GT(now, before[i]) << k.name << ": " << watched[i]->GetName();
                // A stamp cannot be ahead of the newest one handed out to any transform.
                EXPECT_LE(now, Transform::LastHierarchyStamp()) << k.name;
            } else {
                EXPECT_EQ(now, before[i]) << k.name << ": " << watched[i]->GetName();
            }
        }
        // The shared newest stamp moves exactly when some change was expected. In a case with an
        // empty list this also shows that no transform outside the watched ones was stamped.
        EXPECT_EQ(Transform::LastHierarchyStamp() > lastBefore, !k.rise.empty()) << k.name;
    }
    // P started with A, B and C and gained N; B moved to Q and C was destroyed.
    EXPECT_EQ(p->transform()->childCount(), 2u);  // A and N
}

}  // namespace
