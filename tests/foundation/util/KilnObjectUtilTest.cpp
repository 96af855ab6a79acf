/*
 * Checks the helpers that walk a tree of game objects, name an object by its path, find a child by
 * path and look up a type by name. The fixture keeps an application alive and builds small trees
 * by hand, without loading a scene. The reflected types at the top exist for the tests: a
 * component to attach to objects, and two records whose names probe the order in which a type name
 * is resolved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Rect.h"
#include "foundation/util/KilnObjectUtil.h"

namespace kilnutiltest {

class Mover : public engine::Component {
    BD_REFLECT_OBJECT(Mover)
};
void Mover::Reflect(engine::TypeBuilder<Mover>& type) { type.Base<engine::Component>(); }

// Names that exist with and without the engine's prefix.
struct Rect {
    BD_REFLECT_RECORD(Rect)
};
void Rect::Reflect(engine::TypeBuilder<Rect>&) {}

}  // namespace kilnutiltest

// Declared outside any namespace, so its full name has no prefix and the lookup has to fall back
// from the engine's names to find it.
struct KilnUtilGlobalOnly {
    BD_REFLECT_RECORD(KilnUtilGlobalOnly)
};
void KilnUtilGlobalOnly::Reflect(engine::TypeBuilder<KilnUtilGlobalOnly>&) {}

// Both records are registered because TypesByName asks for them by name.
BD_REGISTER_TYPE(kilnutiltest::Rect)
BD_REGISTER_TYPE(KilnUtilGlobalOnly)

namespace {

using engine::GameObject;
using kilnutiltest::Mover;

class KilnObjectUtilTest : public ::testing::Test {
protected:
    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent ? parent->transform() : nullptr);
    }
    engine::Application m_App;
};

// An object comes before its components, with the Transform first, and a child's whole branch is
// finished before the next child begins: B1 directly follows B.
TEST_F(KilnObjectUtilTest, WalksObjectsThenComponentsThenChildren) {
    GameObject* root = Make("Root");
    root->AddComponent<Mover>();
    GameObject* a = Make("A", root);
    a->AddComponent<Mover>();
    GameObject* b = Make("B", root);
    Make("B1", b);
    GameObject* gone = Make("Gone", root);
    // No frame is stepped after this, so the walk must skip an object that has been marked for
    // destruction but was a child a moment ago.
    engine::Object::Destroy(gone);
    std::vector<std::string> seen;
    KilnObjectUtil::TraverseObjectsRecur(root, [&](engine::Object* o) {
        // A component reports the name of its object, so the prefix is what tells Root, its
        // Transform and its Mover apart.
        seen.push_back((dynamic_cast<engine::Transform*>(o) ? "T:" : dynamic_cast<Mover*>(o) ? "M:" : "") + o->GetName());
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Root", "T:Root", "M:Root", "A", "T:A", "M:A", "B", "T:B", "B1", "T:B1"}));
    seen.clear();
    KilnObjectUtil::TraverseObjectsRecur(a->GetComponent<Mover>(), [&](engine::Object* o) { seen.push_back(o->GetName()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"A"}));  // a component alone
    seen.clear();
    // Starting from the destroyed object itself also visits nothing.
    KilnObjectUtil::TraverseObjectsRecur(gone, [&](engine::Object* o) { seen.push_back(o->GetName()); });
    EXPECT_TRUE(seen.empty());
}

TEST_F(KilnObjectUtilTest, PathNames) {
    GameObject* root = Make("Root");
    GameObject* leaf = Make("Leaf", Make("Mid", root));
    Mover* mover = leaf->AddComponent<Mover>();
    const std::string moverName = engine::TypeOf<Mover>()->FullName();
    // The first flag adds the leading slash and the second the component's type. With a game
    // object the second changes nothing, as the leaf shows below.
    EXPECT_EQ(KilnObjectUtil::getObjectPathName(mover, true, true), "/Root/Mid/Leaf/component:" + moverName);
    EXPECT_EQ(KilnObjectUtil::getObjectPathName(mover, false, true), "Root/Mid/Leaf/component:" + moverName);
    EXPECT_EQ(KilnObjectUtil::getObjectPathName(mover, true, false), "/Root/Mid/Leaf");
    EXPECT_EQ(KilnObjectUtil::getObjectPathName(leaf, true, true), "/Root/Mid/Leaf");
    EXPECT_EQ(KilnObjectUtil::getObjectPathName(root, false, false), "Root");
    EXPECT_EQ(KilnObjectUtil::getObjectPathName(root, true, false), "/Root");
}

// The search settles on the first child with a matching name and does not go back to try another
// of the same name. B is under the second A, so "Root/A/B" finds nothing.
TEST_F(KilnObjectUtilTest, ChildByPathTakesTheFirstChildOfEachName) {
    GameObject* root = Make("Root");
    GameObject* a1 = Make("A", root);
    GameObject* a2 = Make("A", root);
    GameObject* b2 = Make("B", a2);
    GameObject* c1 = Make("C", a1);
    // An empty name is a legal name. "Root/A//D" splits into Root, A, an empty segment and D, and
    // the empty one leads through this object; a slash at the end does the same.
    GameObject* blank = Make("", a1);
    GameObject* underBlank = Make("D", blank);
    struct Case {
        const char* path;
        GameObject* expected;
    } cases[] = {
        {"Root/A/C", c1},
        {"/A/C", c1},
        {"anything/A/C", c1},  // the first segment is not checked
        {"Root/A/B", nullptr},  // the first A has no B, though the second has
        {"Root", root},
        {"", root},
        {"Root/A", a1},
        {"Root/A//D", underBlank},  // an empty segment names a child called ""
        {"Root/A/", blank},
        {"Root/X", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(KilnObjectUtil::getChildGameObjectByPath(root, c.path), c.expected) << c.path;
    (void)b2;
}

// A name is tried with the engine's prefix first and then as given. "Rect" therefore gives
// engine::Rect, and the test's own Rect needs its namespace, written with either a dot or two
// colons.
TEST_F(KilnObjectUtilTest, TypesByName) {
    struct Case {
        const char* name;
        const engine::Type* expected;
    } cases[] = {
        {"GameObject", engine::TypeOf<engine::GameObject>()},  // found as engine.GameObject
        {"engine.Transform", engine::TypeOf<engine::Transform>()},
        {"engine.KilnUtilGlobalOnly", nullptr},  // an engine name is looked up only there
        {"KilnUtilGlobalOnly", engine::TypeOf<KilnUtilGlobalOnly>()},
        {"kilnutiltest.Rect", engine::TypeOf<kilnutiltest::Rect>()},
        {"kilnutiltest::Rect", engine::TypeOf<kilnutiltest::Rect>()},
        {"Rect", engine::TypeOf<engine::Rect>()},  // the engine's type comes first
        {"Mover", nullptr},                        // no short-name fallback into other namespaces
        {"NoSuchType", nullptr},
    };
    // Types are compared by address, so a lookup must return the same Type object that TypeOf
    // gives.
    for (const Case& c : cases) EXPECT_EQ(KilnObjectUtil::GetType(c.name), c.expected) << c.name;
}

}  // namespace
