// The character boxes and the party grid over a profile made in code: the
// shard display and marks, the list order, the grid's rebuild, order and
// taps, and the party detail box.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "combat/data/SkillInfo.h"
#include "progression/boxes/UICharDetailBox.h"
#include "progression/boxes/UICharDragBox.h"
#include "progression/boxes/UICharSelectBox.h"
#include "progression/boxes/UICharSelectGrid.h"

namespace {

using progression_test::BoxesTest;
using progression_test::Child;

using SelectBox = BoxesTest;

// Walks the display of a character that is not owned: the text is shards over unlock cost and the
// bar is their ratio, 12 / 50 = 0.24, held at 1 when 70 / 50 would pass it. canTryUse matters
// while shards are short; the last row has it set and still gets the unlock marks.
TEST_F(BoxesTest, SelectBoxNotOwnedShowsShardsAndUnlockMarks) {
    Profile();
    struct Case {
        int have;
        bool canTry;
        const char* text;
        float fill;
        const char* marks;
    } cases[] = {
        {12, false, "12/50", 0.24f, "cannot"},
        {12, true, "12/50", 0.24f, "try"},
        {50, false, "50/50", 1.0f, "check,unlock"},
        {70, true, "70/50", 1.0f, "check,unlock"},
    };
    int owned = 0;
    for (const Case& c : cases) {
        CharInfo* d = Def(1001, 3);  // unlock cost: the shared table at rarity 2
        d->canTryUse = c.canTry;
        // The inventory keeps its shards from one row to the next, so the difference is added: 12,
        // 0, 38, then 20, which makes the totals 12, 12, 50 and 70.
        Shards(c.have - owned);
        owned = c.have;
        UICharSelectBox* box = NewSelectBox();
        box->m_CharInfo(d);
        EXPECT_EQ(box->m_ShardText->text(), c.text);
        EXPECT_FLOAT_EQ(box->m_ShardProgressBar->fillAmount(), c.fill) << c.text;
        EXPECT_EQ(Marks(box), c.marks) << c.text;
        EXPECT_EQ(box->m_CharLevel->text(), "01");
        EXPECT_EQ(box->m_TargetCharAttrib, nullptr);
    }
    // A definition without a shard item has 0 shards; null hides the box.
    UICharSelectBox* box = NewSelectBox();
    box->m_CharInfo(Def(1002, 1, false));
    EXPECT_EQ(box->GetCurrentShardCount(), 0);
    EXPECT_EQ(box->m_ShardText->text(), "0/10");
    box->m_CharInfo(nullptr);
    EXPECT_FALSE(box->gameObject()->activeSelf());
    EXPECT_EQ(box->m_CharInfo(), nullptr);
}

// At rarity 7 there is no next rarity to pay for, so the need reads 0 and the bar is full,
// whatever the 7 shards held. The level label is padded to two digits, 07, and grows to three at
// 100.
TEST_F(BoxesTest, SelectBoxOwnedAtMaximumRarityShowsZeroNeed) {
    Profile();
    CharInfo* d = Def(1001);
    d->alternateTransformSkill = engine::GameObject::Create("Super")->AddComponent<SkillInfo>();
    Shards(7);
    std::shared_ptr<CharAttrib> c = m_Inv->addCharAttrib(d, 7, 0, 7, false);
    ASSERT_NE(c, nullptr);
    UICharSelectBox* box = NewSelectBox();
    box->SetByCharAttrib(c);
    EXPECT_EQ(box->m_ShardText->text(), "7/0");
    EXPECT_FLOAT_EQ(box->m_ShardProgressBar->fillAmount(), 1.0f);
    EXPECT_EQ(box->m_CharLevel->text(), "07");
    EXPECT_EQ(Marks(box), "super,level");
    c->level = 100;
    c->superTransformLevel = 1;
    // The record was written directly, so the box has to read it again. With superTransformLevel
    // at 1 the super mark is gone, while the level mark stays.
    box->RefreshDisplay();
    EXPECT_EQ(box->m_CharLevel->text(), "100");
    EXPECT_EQ(Marks(box), "level");
}

// A definition authored with a shard cost of 0: a full bar, "have/0" and a
// percent of 100 instead of a division by zero.
TEST_F(SelectBox, ZeroCost) {
    Profile();
    CharInfo* zero = Def(1001, 1);
    // The parentheses matter: they build seven entries of 0, one for each rarity, where braces
    // would build a list of the two values 7 and 0.
    zero->rareReqShardCount = std::vector<int32_t>(7, 0);
    CharInfo* forty = Def(1002, 1);  // 4 of 10 shards: 40 %
    Shards(4);
    UICharSelectBox* a = NewSelectBox();
    a->m_CharInfo(zero);
    EXPECT_EQ(a->GetNextRareShardCount(), 0);
    EXPECT_EQ(a->m_ShardText->text(), "4/0");
    EXPECT_FLOAT_EQ(a->m_ShardProgressBar->fillAmount(), 1.0f);
    // A cost of zero or less counts as reached in both helpers: percent 100 and fill 1, never a
    // negative or infinite value.
    EXPECT_EQ(UICharSelectBox::ShardPercent(4, 0), 100);
    EXPECT_EQ(UICharSelectBox::ShardPercent(4, -3), 100);
    EXPECT_FLOAT_EQ(UICharSelectBox::ShardFill(4, -3), 1.0f);
    UICharSelectBox* b = NewSelectBox();
    b->m_CharInfo(forty);
    // An override of 5 would win between two boxes below 100 %, but here 40 % stands against 100
    // %, and reaching the cost is compared before the override.
    forty->sortOrderOverride = 5;  // the 100 % box still comes first
    EXPECT_LT(a->CompareTo(*b), 0);
    EXPECT_GT(b->CompareTo(*a), 0);
    // Owned below the maximum rarity with a zero cost.
    std::shared_ptr<CharAttrib> c = m_Inv->addCharAttrib(zero, 2, 0, 1, false);
    // The same box goes from the definition alone to an owned record at rarity 2, so the zero cost
    // is now met on the owned path too, with the same text and fill.
    a->SetByCharAttrib(c);
    EXPECT_EQ(a->m_ShardText->text(), "4/0");
    EXPECT_FLOAT_EQ(a->m_ShardProgressBar->fillAmount(), 1.0f);
}

// The weapon condition of the check mark on a character without a default
// weapon is false (and reads nothing); with a weapon it can hold.
TEST_F(SelectBox, NoWeapon) {
    Profile();
    m_Inv->cash = 1000000;
    CharInfo* d = Def(1001);
    // Rarity 1 has a level limit of 10, so the character itself cannot be levelled further and the
    // check mark is left to depend on the weapon.
    std::shared_ptr<CharAttrib> c = m_Inv->addCharAttrib(d, 1, 0, 10, false);  // level at the limit
    ASSERT_NE(c, nullptr);
    // Drops whatever weapon data the new record may carry, so the first refresh surely meets a
    // null pointer.
    c->defaultWeaponData.reset();
    UICharSelectBox* box = NewSelectBox();
    box->SetByCharAttrib(c);
    EXPECT_FALSE(box->m_CheckMark->activeSelf());
    c->defaultWeaponData = std::make_shared<InvItemData>();
    c->defaultWeaponData->itemInfo = Item(4300);
    // A weapon at level 1 with 1000000 cash in the profile can be improved, which is enough to
    // turn the mark on once the box is refreshed.
    c->defaultWeaponData->modLevel = 1;
    box->RefreshDisplay();
    EXPECT_TRUE(box->m_CheckMark->activeSelf()) << "cash for the weapon's next level";
}

// Checks the sort keys one at a time. CompareTo is negative when its own box comes first, and both
// directions are asked so that a one-sided comparison would show.
TEST_F(BoxesTest, SelectBoxListOrder) {
    Profile();
    struct Owned {
        int32_t id, override_, rare, level, kingdom;
    };
    // In each row the keys before the named one are equal and some later key favours b where it
    // can, so the named key alone decides. In the first row override 2 beats 1 although b has
    // rarity 5 against 1 and level 9 against 1. Larger values come first throughout, the
    // definition id included: 1002 before 1001.
    struct Case {
        const char* what;
        Owned a, b;
    } owned[] = {
        {"override", {1001, 2, 1, 1, 0}, {1002, 1, 5, 9, 9}},
        {"rarity", {1001, 0, 3, 1, 0}, {1002, 0, 2, 9, 9}},
        {"level", {1001, 0, 2, 9, 0}, {1002, 0, 2, 3, 9}},
        {"kingdom name", {1001, 0, 2, 3, 7}, {1002, 0, 2, 3, 6}},
        {"definition id", {1002, 0, 2, 3, 6}, {1001, 0, 2, 3, 6}},
    };
    for (const Case& c : owned) {
        auto make = [&](const Owned& o) {
            CharInfo* d = Def(o.id);
            d->sortOrderOverride = o.override_;
            d->kingdomNameId = o.kingdom;
            // The record is built by hand instead of through the inventory, so the rarity and
            // level of the row are taken as they are and nothing is added to the profile.
            auto rec = std::make_shared<CharAttrib>();
            rec->charInfo = d;
            rec->charRare = o.rare;
            rec->level = o.level;
            UICharSelectBox* box = NewSelectBox();
            box->SetByCharAttrib(rec);
            return box;
        };
        UICharSelectBox* a = make(c.a);
        UICharSelectBox* b = make(c.b);
        EXPECT_LT(a->CompareTo(*b), 0) << c.what;
        EXPECT_GT(b->CompareTo(*a), 0) << c.what;
        // A box compared with itself must give 0, as a sort needs an order that never puts an
        // element before itself.
        EXPECT_EQ(a->CompareTo(*a), 0) << c.what;
    }

    // Not owned: shards of 10 (unlock cost at initial rarity 1).
    struct Locked {
        int32_t id, override_, initRare, rareCost, have;
    };
    // Percent is have * 100 / rareCost, so 12 of 10 is 120. Boxes at 100 or more come before the
    // others; below that the override leads, then initial rarity, then percent. That is why 6 of
    // 10 with override 3 beats 9 of 10 with override 1, and why initial rarity 2 at 60 % beats
    // rarity 1 at 90 %.
    struct LockedCase {
        const char* what;
        Locked a, b;
    } locked[] = {
        {"120 % before 40 % whatever the override", {1001, 0, 1, 10, 12}, {1002, 9, 1, 10, 4}},
        {"100 % before 90 %", {1001, 0, 1, 10, 10}, {1002, 9, 1, 10, 9}},
        {"below 100 %: override first", {1001, 3, 1, 10, 6}, {1002, 1, 1, 10, 9}},
        {"then initial rarity", {1001, 0, 2, 10, 6}, {1002, 0, 1, 10, 9}},
        {"then percent", {1001, 0, 1, 10, 9}, {1002, 0, 1, 10, 6}},
        {"then definition id", {1002, 0, 1, 10, 6}, {1001, 0, 1, 10, 6}},
    };
    for (const LockedCase& c : locked) {
        // Each box's own shard item, so the two counts differ.
        auto make = [&](const Locked& o, int32_t shardId) {
            CharInfo* d = Def(o.id, o.initRare, false);
            d->sortOrderOverride = o.override_;
            // The cost is the same at all seven rarities, so a row that varies the initial rarity
            // does not change the percent along with it.
            d->rareReqShardCount = std::vector<int32_t>(7, o.rareCost);
            d->shardItem = Item(shardId, InvItemClass::MATERIAL, 9999);
            m_Inv->addInvItemQty(d->shardItem.Get(), o.have);
            UICharSelectBox* box = NewSelectBox();
            box->m_CharInfo(d);
            return box;
        };
        // The counter is static and so keeps running over the rows: 5000 and 5001 for the first,
        // 5002 and 5003 for the next. A reused id would add the shards of an earlier row to the
        // count of a later one.
        static int32_t next = 5000;
        UICharSelectBox* a = make(c.a, next++);
        UICharSelectBox* b = make(c.b, next++);
        EXPECT_LT(a->CompareTo(*b), 0) << c.what;
        EXPECT_GT(b->CompareTo(*a), 0) << c.what;
    }
    // A box without a definition compares equal.
    UICharSelectBox* none = NewSelectBox();
    UICharSelectBox* some = NewSelectBox();
    some->m_CharInfo(Def(1003));
    EXPECT_EQ(none->CompareTo(*some), 0);
}

// The setter recolours the name at once, without a refresh, and unlocking has to bring white back,
// not merely stop the grey.
TEST_F(BoxesTest, SelectBoxLockedNameTurnsGrey) {
    Profile();
    UICharSelectBox* box = NewSelectBox();
    box->IsLocked(true);
    EXPECT_TRUE(box->IsLocked());
    EXPECT_EQ(box->m_CharName->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));
    box->IsLocked(false);
    EXPECT_EQ(box->m_CharName->color(), engine::Color(1, 1, 1, 1));
}

// Party grid fixture. m_Chars keeps the characters in owned order, and the index taken by Id and
// Tap refers to that order, not to the place of a box on the grid.
class GridTest : public BoxesTest {
protected:
    // A grid with a box template (button, check mark, new marker) and
    // four owned characters of distinct battle points.
    void SetUp() override {
        BoxesTest::SetUp();
        Profile();
        for (int32_t i = 0; i < 4; ++i) {
            CharInfo* d = Def(1001 + i);
            // (i * 3) % 4 gives 0, 3, 2, 1, so hpMax is 100, 400, 300, 200 and phyAtk follows the
            // same pattern. The first character owned is the weakest, which tells a sorted grid
            // from an unsorted one.
            d->initUnitAttrib.hpMax = 100 * (1 + (i * 3) % 4);  // owned order differs from battle order
            d->initUnitAttrib.phyAtk = 10 * (1 + (i * 3) % 4);
            m_Chars.push_back(m_Inv->addCharAttrib(d, 1, 0, 1, false));
        }
        m_Root = engine::GameObject::Create<engine::RectTransform>("Party");
        // The root stays inactive until Show, so a test can still change the party, the records or
        // the template before the grid first fills.
        m_Root->SetActive(false);
        engine::GameObject* slot = engine::GameObject::Create<engine::RectTransform>("Slot", m_Root->transform());
        // The template is hidden and is a sibling of the grid, not its child, so it is not counted
        // among the boxes that Children returns.
        slot->SetActive(false);
        slot->AddComponent<engine::Button>();
        auto* box = slot->AddComponent<UICharDragBox>();
        box->m_CheckMark = Child(box, "Check");
        box->m_IsNewGroup = Child(box, "New");
        box->m_CharLevel = Child(box, "Level")->AddComponent<engine::UIText>();
        engine::GameObject* gridGo = engine::GameObject::Create<engine::RectTransform>("Grid", m_Root->transform());
        m_Grid = gridGo->AddComponent<UICharSelectGrid>();
        m_Grid->m_SlotTemplate = box;
    }
    // Activation alone is not relied on; the one frame after it lets the grid build its boxes
    // before a test looks at them.
    void Show() {
        m_Root->SetActive(true);
        Frame();
    }
    // Seats are filled in the order leader, member one, member two. Seats without an id are
    // emptied, so an earlier party does not shine through, and ids after the third are ignored.
    void SetParty(std::vector<std::string> ids) {
        auto group = m_Inv->getCurrentPartyGroup();
        group->m_LeaderCharUniqueId = ids.size() > 0 ? engine::Text(ids[0]) : engine::Text();
        group->m_MemberOneCharUniqueId = ids.size() > 1 ? engine::Text(ids[1]) : engine::Text();
        group->m_MemberTwoCharUniqueId = ids.size() > 2 ? engine::Text(ids[2]) : engine::Text();
        m_Inv->updatePartyGroup(group);
    }
    // Gives the boxes in sibling order, which is the order the grid shows, so the index in the
    // result is the place on the grid.
    std::vector<UICharDragBox*> Children() const {
        std::vector<UICharDragBox*> out;
        for (size_t i = 0; i < m_Grid->transform()->childCount(); ++i)
            out.push_back(m_Grid->transform()->GetChild(i)->gameObject()->GetComponent<UICharDragBox>());
        return out;
    }
    // Compares the shared pointers, so it finds the box that holds this very record and not one
    // with equal values. Without such a box it returns null, which Tap does not check.
    UICharDragBox* BoxOf(const std::shared_ptr<CharAttrib>& c) const {
        for (UICharDragBox* b : Children())
            if (b->m_TargetCharAttrib == c) return b;
        return nullptr;
    }
    std::string Id(int i) const { return *m_Chars[size_t(i)]->charUniqueId; }
    // The assertion needs a void function and, when it fails, leaves Tap alone: the test is marked
    // as failed but carries on with its next line.
    void Tap(int i) { ASSERT_TRUE(BoxOf(m_Chars[size_t(i)])->gameObject()->GetComponent<engine::Button>()->Press()); }

    std::vector<std::shared_ptr<CharAttrib>> m_Chars;
    engine::GameObject* m_Root = nullptr;
    UICharSelectGrid* m_Grid = nullptr;
};

TEST_F(GridTest, BoxesFollowBattlePointAndParty) {
    SetParty({Id(0), Id(1)});
    Show();
    std::vector<UICharDragBox*> boxes = Children();
    ASSERT_EQ(boxes.size(), 4u);
    // Strictly greater, because equal battle points would leave the expected order open; the
    // fixture's distinct attributes are there for this.
    for (size_t i = 1; i < boxes.size(); ++i)
        ASSERT_GT(boxes[i - 1]->m_TargetCharAttrib->GetBattlePoint(), boxes[i]->m_TargetCharAttrib->GetBattlePoint());
    EXPECT_NE(boxes[0]->m_TargetCharAttrib, m_Chars[0]) << "the order is not the owned order";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(BoxOf(m_Chars[size_t(i)])->IsSelected(), i < 2) << i;

    // Tapping the leader removes it; member one becomes the leader.
    Tap(0);
    // The group is fetched once, and the checks after the later taps read through the same
    // pointer, so the grid has to change this object and not replace it.
    auto group = m_Inv->getCurrentPartyGroup();
    EXPECT_EQ(group->m_LeaderCharUniqueId, Id(1));
    EXPECT_FALSE(BoxOf(m_Chars[0])->IsSelected());
    EXPECT_EQ(Children().size(), 4u) << "boxes are reused";
    // Fill the party, then a fourth tap changes nothing.
    Tap(2);
    Tap(3);
    // Characters 1, 2 and 3 now hold all three seats, so the tap on 0 has to leave both the seats
    // and its selection mark alone.
    Tap(0);
    EXPECT_EQ(group->m_LeaderCharUniqueId, Id(1));
    EXPECT_EQ(group->m_MemberOneCharUniqueId, Id(2));
    EXPECT_EQ(group->m_MemberTwoCharUniqueId, Id(3));
    EXPECT_FALSE(BoxOf(m_Chars[0])->IsSelected());
    EXPECT_TRUE(BoxOf(m_Chars[3])->IsSelected());
}

TEST_F(GridTest, SelectingHidesNewMarkerUntilRefilled) {
    // Set before Show, since the marker is decided while a box is being filled; a later change
    // would wait for the next SetByCharAttrib.
    m_Chars[2]->exp = 1;
    Show();
    UICharDragBox* box = BoxOf(m_Chars[2]);
    EXPECT_TRUE(box->m_IsNewGroup->activeSelf());
    box->IsSelected(true);
    EXPECT_FALSE(box->m_IsNewGroup->activeSelf());
    // Deselecting does not undo the hiding. The marker comes back when the box is filled again
    // from its record.
    box->IsSelected(false);
    EXPECT_FALSE(box->m_IsNewGroup->activeSelf());
    box->SetByCharAttrib(m_Chars[2]);
    EXPECT_TRUE(box->m_IsNewGroup->activeSelf());
}

TEST_F(GridTest, MissingTemplateIsOneErrorAndNoBoxes) {
    // The capture starts before Show so that errors from the first activation are counted as well.
    engine::LogCapture log;
    m_Grid->m_SlotTemplate = engine::Ref<UICharDragBox>();
    Show();
    EXPECT_EQ(m_Grid->transform()->childCount(), 0u);
    // A second rebuild without a template: together with the one in Show it may log a single
    // error, so a missing reference does not flood the log.
    m_Grid->UpdateCharDragBox();
    EXPECT_TRUE(m_Grid->m_Boxes.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(BoxesTest, DetailBoxFillsClearsAndRemovesMember) {
    Profile();
    engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("Detail");
    auto* box = go->AddComponent<UICharDetailBox>();
    box->m_TextLevel = Child(box, "Level")->AddComponent<engine::UIText>();
    box->m_TextMaxHP = Child(box, "HP")->AddComponent<engine::UIText>();
    box->m_BtnRemoveMember = Child(box, "Remove");
    box->m_SummonTransform = Child(box, "Summon");
    box->m_ElementType = Child(box, "Element")->AddComponent<UICharElementType>();

    // Empty: empty labels, the marker shown; removing changes nothing.
    std::shared_ptr<CharAttrib> a = m_Inv->addCharAttrib(Def(1001), 1, 0, 12, false);
    std::shared_ptr<CharAttrib> b = m_Inv->addCharAttrib(Def(1002), 1, 0, 3, false);
    auto group = m_Inv->getCurrentPartyGroup();
    group->m_LeaderCharUniqueId = a->charUniqueId;
    group->m_MemberOneCharUniqueId = b->charUniqueId;
    m_Inv->updatePartyGroup(group);
    box->UpdateDetails(nullptr);
    EXPECT_EQ(box->m_TextLevel->text(), "");
    EXPECT_TRUE(box->m_SummonTransform->activeSelf());
    EXPECT_FALSE(box->m_BtnRemoveMember->activeSelf());
    EXPECT_FALSE(box->m_ElementType->gameObject()->activeSelf());
    int changed = 0;
    engine::Delegate<void()> count([&] { ++changed; });
    // Added after the party was stored, so the change made by the setup is not in the count.
    m_Inv->selectedPartyChanged.Add(count);
    box->RemovePartyMember();
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(m_Inv->getCurrentPartyGroup()->m_LeaderCharUniqueId, a->charUniqueId);

    // A member: "level/limit", its unique id; removing it promotes member one.
    box->UpdateDetails(a);
    // The level is shown as it is, even past the limit of 10 for rarity 1; it is not cut down to
    // 10/10.
    EXPECT_EQ(box->m_TextLevel->text(), "12/10");
    EXPECT_EQ(box->m_CharUniqueId, a->charUniqueId);
    EXPECT_TRUE(box->m_BtnRemoveMember->activeSelf());
    EXPECT_FALSE(box->m_SummonTransform->activeSelf());
    // The box removes the character it last showed. The leader's seat is then taken by b, and
    // listeners hear of it once, not once per seat.
    box->RemovePartyMember();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(m_Inv->getCurrentPartyGroup()->m_LeaderCharUniqueId, b->charUniqueId);
    // The delegate refers to a local counter, while the inventory belongs to the fixture and
    // outlives this body, so it must not stay subscribed.
    m_Inv->selectedPartyChanged.Remove(count);
}

}  // namespace
