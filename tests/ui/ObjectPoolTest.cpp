// The arena's UI object pool and its list cells: parked cells come back
// reset, under their new parent, and the pool is one per scene.

#include "PopupFixture.h"
#include "arena/ui/UIObjectPool.h"
#include "arena/ui/UIScrollItemSlotBase.h"

namespace popups_test {
namespace {

using Zestrun::UIObjectPool;
using Zestrun::UIScrollItemSlotBase;

// Follows cells round the pool's loop: CreateObject hands out a parked object or a copy of the
// template, returnObjectToPool parks it under a key, and a later request with that key gets it
// back. The first test checks placement, reset and the replacement of a destroyed pool. The second
// adds a counting component to the template and checks the stacks behind the keys. The
// registration at the end lets the pool's message reach that component by name.
TEST_F(PopupFixture, PooledCellsAreReusedResetAndPlaced) {
    engine::GameObject* templGo = Rect("Cell");
    templGo->SetActive(false);
    static_cast<engine::RectTransform*>(templGo->transform())->SetAnchorMin({0, 1});
    static_cast<engine::RectTransform*>(templGo->transform())->SetAnchorMax({1, 1});
    auto* templ = templGo->AddComponent<UIScrollItemSlotBase>();
    engine::GameObject* content = Rect("Content");
    // The parent's scale makes the local scale check below tell something: a cell that kept a
    // world scale of 1 under it would have a local scale of 0.5.
    content->transform()->SetLocalScale({2, 2, 2});

    UIObjectPool* pool = UIObjectPool::I();
    ASSERT_EQ(UIObjectPool::I(), pool);
    EXPECT_EQ(pool->gameObject()->GetName(), engine::TypeOf<UIObjectPool>()->FullName());
    UIScrollItemSlotBase* cell = pool->CreateObject(templ, content->transform());
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell, templ);
    EXPECT_TRUE(cell->gameObject()->activeSelf());
    EXPECT_EQ(cell->transform()->parent(), content->transform());
    EXPECT_EQ(cell->transform()->localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(cell->transform()->localScale(), engine::Vector3(1, 1, 1));
    EXPECT_EQ(static_cast<engine::RectTransform*>(cell->transform())->anchorMin(), engine::Vector2(0, 1));

    // Gives the cell a record and a handler, so that the reset has something to clear.
    cell->SetupSlot(std::any(5));
    cell->OnSlotSelected = engine::Delegate<void(std::any)>([](std::any) {});
    // CreateObject without a key looks under the template type's full name, so the cell must be
    // returned under the same string to be found again.
    const std::string key = engine::TypeOf<UIScrollItemSlotBase>()->FullName();
    pool->returnObjectToPool(key, cell->gameObject());
    EXPECT_FALSE(cell->gameObject()->activeSelf());
    EXPECT_EQ(cell->transform()->parent(), pool->transform());

    UIScrollItemSlotBase* again = pool->CreateObject(templ, content->transform());
    EXPECT_EQ(again, cell) << "the parked cell is handed out again";
    EXPECT_FALSE(again->m_SlotData.has_value()) << "reset by the pool's message";
    EXPECT_FALSE(again->OnSlotSelected);
    again->SetupSlot(std::any());
    EXPECT_FALSE(again->gameObject()->activeSelf()) << "no record: the cell hides";

    engine::Object::Destroy(pool->gameObject());
    // Lets the engine run a step after Destroy before the flag is read.
    Step();
    EXPECT_TRUE(UIObjectPool::IsDestroy());
    EXPECT_NE(UIObjectPool::I(), nullptr) << "a new pool is made on the next use";
    EXPECT_FALSE(UIObjectPool::IsDestroy());
}

// A receiver of the pool's message that is no list cell.
class ResetCounter : public engine::Component {
    // The macro declares Reflect, defined at the end of the file, where ResetSlot is listed by
    // name.
    BD_REFLECT_OBJECT(ResetCounter)
public:
    int resets = 0;
    void ResetSlot() { ++resets; }
};

// Keys: a key whose stack was emptied hands out a new copy, an object
// returned under a new key starts that key's stack, and every object handed
// out hears "ResetSlot", whatever component takes it.
TEST_F(PopupFixture, EachKeyHasItsOwnStackAndAnEmptiedOneMakesANewCopy) {
    engine::GameObject* templGo = Rect("Cell");
    templGo->SetActive(false);
    auto* templ = templGo->AddComponent<UIScrollItemSlotBase>();
    // Copies of the template carry the counter too, so each object counts the messages it hears
    // itself.
    templGo->AddComponent<ResetCounter>();
    engine::GameObject* content = Rect("Content");
    UIObjectPool* pool = UIObjectPool::I();

    UIScrollItemSlotBase* first = pool->CreateObject(templ, content->transform(), "rows");
    ASSERT_NE(first, nullptr);
    // The count is already 1 on a newly made copy: the message is not kept for reused objects.
    EXPECT_EQ(first->gameObject()->GetComponent<ResetCounter>()->resets, 1);
    EXPECT_TRUE(pool->m_ObjectPool.empty()) << "no stack before a return";
    pool->returnObjectToPool("rows", first->gameObject());
    // Uses count() because [] on a standard map adds a missing key, which would hide that no stack
    // was made.
    ASSERT_EQ(pool->m_ObjectPool.count("rows"), 1u);
    // GetObject takes no template, so it can only answer null where CreateObject would make a
    // copy.
    EXPECT_EQ(pool->GetObject<UIScrollItemSlotBase>("cards"), nullptr) << "another key holds nothing";
    UIScrollItemSlotBase* again = pool->CreateObject(templ, content->transform(), "rows");
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->gameObject()->GetComponent<ResetCounter>()->resets, 2);
    // The key stays in the map with an empty stack, and the next CreateObject must treat that like
    // a missing key.
    EXPECT_TRUE(pool->m_ObjectPool["rows"].empty());
    UIScrollItemSlotBase* fresh = pool->CreateObject(templ, content->transform(), "rows");
    EXPECT_NE(fresh, first) << "an emptied stack: a new copy";
    EXPECT_EQ(fresh->gameObject()->GetComponent<ResetCounter>()->resets, 1);

    pool->returnObjectToPool("cards", std::vector<engine::GameObject*>{first->gameObject(), fresh->gameObject()});
    ASSERT_EQ(pool->m_ObjectPool["cards"].size(), 2u) << "a new key, a new stack, in list order";
    EXPECT_EQ(pool->GetObject<UIScrollItemSlotBase>("cards"), fresh) << "the last returned comes out first";
    // An emptied stack gives null, just as a key that was never used does.
    EXPECT_EQ(pool->GetObject<UIScrollItemSlotBase>("rows"), nullptr);

    // A type keys by its full name, the key CreateObject takes for the template's type.
    const engine::Type& type = *engine::TypeOf<UIScrollItemSlotBase>();
    pool->returnObjectToPool(type, first->gameObject());
    EXPECT_EQ(pool->m_ObjectPool.count(type.FullName()), 1u);
    EXPECT_EQ(pool->CreateObject(templ, content->transform()), first);
    pool->returnObjectToPool(type, first->gameObject());
    EXPECT_EQ(pool->GetObject<UIScrollItemSlotBase>(type), first);
}

}  // namespace
}  // namespace popups_test

// Stands at global scope and names the class through popups_test, which works because members of
// an unnamed namespace are visible through the namespace around it.
BD_REGISTER_TYPE(popups_test::ResetCounter)

namespace popups_test {
void ResetCounter::Reflect(engine::TypeBuilder<ResetCounter>& type) {
    // The string is the name the pool's message is matched against; under another name the counter
    // would stay at 0.
    type.Base<engine::Component>().Method("ResetSlot", &ResetCounter::ResetSlot);
}
}  // namespace popups_test
