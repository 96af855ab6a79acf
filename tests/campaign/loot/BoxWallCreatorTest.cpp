// Box walls: the loops and corners a wall creator offers, walked lazily.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaign/spawn/BoxWallCreator.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"

namespace loot_test {
namespace {

// Walking the sequence is what runs the enumeration, so the names are those of the children at the
// time of this call, not at the time the sequence was made.
std::vector<std::string> Names(const BoxWallCreator::ChildrenNamed& seq) {
    std::vector<std::string> out;
    for (engine::Transform* t : seq) out.push_back(t->gameObject()->GetName());
    return out;
}

class BoxWallCreatorTest : public ::testing::Test {
protected:
    engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        return engine::GameObject::Create(name, parent->transform());
    }
    // Made together with the fixture, so the engine stands before a test body creates its first
    // object.
    std::unique_ptr<engine::Application> m_App = std::make_unique<engine::Application>();
};

TEST_F(BoxWallCreatorTest, GroupsAndPointsAreTheChildrenWhoseNamesBeginWithTheirPrefixInChildOrder) {
    engine::GameObject* walls = engine::GameObject::Create("Walls");
    auto* creator = walls->AddComponent<BoxWallCreator>();
    struct Case {
        const char* name;
        std::vector<std::string> children;
        std::vector<std::string> groups;
    };
    // In the second row "Group1" and "GROUP" fall out by case and "xgroup" because the prefix is
    // not at its start, while the bare "group" counts.
    const Case cases[] = {
        {"none", {}, {}},
        {"prefix, exact, case", {"Group1", "group", "groupA", "xgroup", "GROUP", "group 2"}, {"group", "groupA", "group 2"}},
        {"only others", {"wall", "Groups"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes from the last index down, since each removal shortens the list at once; left in
        // place, these children would show up in the next case.
        for (size_t i = walls->transform()->childCount(); i-- > 0;)
            engine::Object::DestroyImmediate(walls->transform()->GetChild(i)->gameObject());
        for (const std::string& n : c.children) Child(walls, n);
        EXPECT_EQ(Names(creator->LoopGroups()), c.groups);
    }

    // Corners, in order; a group without "point" children yields nothing.
    engine::GameObject* loop = Child(walls, "groupLoop");
    // "Point1" fails by case and "marker" by prefix, which leaves three of the five.
    for (const char* n : {"point0", "Point1", "point1", "marker", "point2"}) Child(loop, n);
    engine::GameObject* empty = Child(walls, "groupEmpty");
    Child(empty, "corner");
    EXPECT_EQ(Names(BoxWallCreator::enumPointInGroup(loop->transform())),
              (std::vector<std::string>{"point0", "point1", "point2"}));
    EXPECT_TRUE(Names(BoxWallCreator::enumPointInGroup(empty->transform())).empty());
    // A null group is valid input and gives an empty sequence.
    EXPECT_TRUE(Names(BoxWallCreator::enumPointInGroup(nullptr)).empty());

    // Each enumeration sees the children as they are then.
    const BoxWallCreator::ChildrenNamed points = BoxWallCreator::enumPointInGroup(loop->transform());
    // Added after the sequence was made but before it is walked: a sequence that had copied its
    // children would still end at "point2".
    Child(loop, "point3");
    EXPECT_EQ(Names(points).back(), "point3");
}

}  // namespace
}  // namespace loot_test
