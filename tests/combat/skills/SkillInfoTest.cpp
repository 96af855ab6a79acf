// Skill records: the stable exchange sort in every form, and the attack
// range estimate from the first damage, bullet or bomb event.

#include <string>
#include <utility>
#include <vector>

#include "combat/bullets/Bomb.h"
#include "combat/bullets/Bullet.h"
#include "combat/data/SkillInfo.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/util/IComparer.h"
#include "tests/combat/CombatFixture.h"

namespace combat_test {
namespace {

// Keys with a tag that records the original position; equal keys must keep it.
struct Keyed {
    int key;
    int tag;
    // Ordering looks at the key alone while equality also compares the tag. The sort therefore
    // sees equal keys as ties, and the test can still tell when two of them have changed places.
    bool operator<(const Keyed& o) const { return key < o.key; }
    bool operator==(const Keyed& o) const { return key == o.key && tag == o.tag; }
};

// The tags 0 to 6 are the starting indexes. Key 1 occurs three times and keys 2 and 3 twice, so
// each key has ties to keep in order.
std::vector<Keyed> Sample() { return {{3, 0}, {1, 1}, {2, 2}, {1, 3}, {3, 4}, {2, 5}, {1, 6}}; }
const std::vector<Keyed> kSorted = {{1, 1}, {1, 3}, {1, 6}, {2, 2}, {2, 5}, {3, 0}, {3, 4}};
// This is not kSorted read backwards: the keys fall, but within one key the tags still rise.
const std::vector<Keyed> kDescending = {{3, 0}, {3, 4}, {2, 2}, {2, 5}, {1, 1}, {1, 3}, {1, 6}};

class Descending : public IComparer<Keyed> {
public:
    // The operands are swapped, so the larger key comes out as the smaller item and sorts first.
    int Compare(const Keyed& x, const Keyed& y) const override { return y.key - x.key; }
};

int ByKey(const Keyed& a, const Keyed& b) { return a.key - b.key; }

TEST(SkillStableSort, EveryFormIsStable) {
    Descending desc;
    struct Form {
        const char* name;
        // One signature fits all six overloads. Lambdas without captures convert to this pointer
        // type, and the forms that need no comparer ignore the second argument.
        void (*sort)(std::vector<Keyed>&, const IComparer<Keyed>*);
        bool descending;
    };
    const Form forms[] = {
        {"natural", [](std::vector<Keyed>& v, const IComparer<Keyed>*) { SkillInfo::StableSort(v); }, false},
        {"function", [](std::vector<Keyed>& v, const IComparer<Keyed>*) { SkillInfo::StableSort(v, ByKey); }, false},
        {"comparer", [](std::vector<Keyed>& v, const IComparer<Keyed>* c) { SkillInfo::StableSort(v, c); }, true},
        {"range natural",
         [](std::vector<Keyed>& v, const IComparer<Keyed>*) { SkillInfo::StableSort(v, 0, int(v.size())); }, false},
        {"range comparer",
         [](std::vector<Keyed>& v, const IComparer<Keyed>* c) { SkillInfo::StableSort(v, 0, int(v.size()), c); },
         true},
        {"range function",
         [](std::vector<Keyed>& v, const IComparer<Keyed>*) { SkillInfo::StableSort(v, 0, int(v.size()), ByKey); },
         false},
    };
    for (const Form& f : forms) {
        // Each form gets a fresh unsorted sample; sorting the previous result again would prove
        // nothing about stability.
        std::vector<Keyed> v = Sample();
        f.sort(v, &desc);
        EXPECT_EQ(v, f.descending ? kDescending : kSorted) << f.name;
    }
}

TEST(SkillStableSort, SortsOnlyTheRangeAndRequiresAComparer) {
    std::vector<Keyed> v = Sample();
    // The numbers are a start and a length: indexes 1 to 4 are sorted, while {3,0} before them and
    // {2,5} and {1,6} after them stay where they are.
    SkillInfo::StableSort(v, 1, 4, ByKey);  // {1,1} {2,2} {1,3} {3,4} -> sorted in place
    EXPECT_EQ(v, (std::vector<Keyed>{{3, 0}, {1, 1}, {1, 3}, {2, 2}, {3, 4}, {2, 5}, {1, 6}}));
    std::vector<Keyed> one = {{5, 0}};
    SkillInfo::StableSort(one, 0, 1, ByKey);
    EXPECT_EQ(one.front().key, 5);
    std::vector<Keyed> w = Sample();
    // The cast selects the comparer overload, since a bare nullptr could also stand for a
    // function. The check that follows shows that the refusal comes before any item is moved.
    EXPECT_THROW(SkillInfo::StableSort(w, static_cast<const IComparer<Keyed>*>(nullptr)), ArgumentException);
    EXPECT_EQ(w, Sample());
    // No range check: a range past the end is the array's own violation.
    EXPECT_ANY_THROW(SkillInfo::StableSort(w, 5, 4, ByKey));
}

TEST(SkillStableSort, SortsEventsByTime) {
    std::vector<SkillEvent> events(4);
    const float times[] = {0.5f, 0.1f, 0.5f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        events[size_t(i)].eventTime = times[i];
        // para1 carries the original index. Events 0 and 2 share the time 0.5 and must come out in
        // that order, which gives 3, 1, 0, 2.
        events[size_t(i)].para1 = i;
    }
    SkillInfo::StableSort(events, SkillEvent::CompareTime);
    std::vector<int> order;
    for (const auto& e : events) order.push_back(e.para1);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 0, 2}));
}

// Builds skills from hand-made events. calcAttackRange returns the reach and writes two outputs,
// the bullet flag and the delay, so the tests seed these with values that differ from the expected
// ones where a write has to be proved.
class AttackRangeTest : public CombatFixture {
protected:
    SkillInfo* Skill() { return engine::GameObject::Create("Skill")->AddComponent<SkillInfo>(); }
    // Fills in the kind and the time alone; a test sets whatever other parameters its case needs.
    static SkillEvent Event(SkillEventEnum kind, float time) {
        SkillEvent e;
        e.skillEventType = kind;
        e.eventTime = time;
        return e;
    }
};

TEST_F(AttackRangeTest, NoReachingEventGivesZero) {
    SkillInfo* s = Skill();
    s->events = {Event(SkillEventEnum::SOUND_ONESHOT, 0.2f), Event(SkillEventEnum::HEAL_SINGLE, 0.3f)};
    bool bullet = true;
    // Seeded with 9, and the flag above with true, to show that both outputs are reset even when
    // no event reaches anything.
    float delay = 9;
    EXPECT_EQ(s->calcAttackRange(bullet, delay), 0);
    EXPECT_FALSE(bullet);
    EXPECT_EQ(delay, 0);
}

TEST_F(AttackRangeTest, DamageEventReachWithLocomotion) {
    SkillInfo* s = Skill();
    SkillEvent hit = Event(SkillEventEnum::DAMAGE_MULTIPLE, 0.4f);
    hit.paraPos = {1, 1, 3};
    hit.paraEulerAngles = {90, 60, 2.5f};
    // The trail event at time 0 has no reach and is passed over, so the delay comes from the hit
    // at 0.4. The reach is 3, from paraPos.z, and not the 2.5 in paraEulerAngles.z.
    s->events = {Event(SkillEventEnum::WEAPON_TRAIL_ON, 0), hit};
    bool bullet = true;
    float delay = 0;
    EXPECT_FLOAT_EQ(s->calcAttackRange(bullet, delay), 3);
    EXPECT_FALSE(bullet);
    EXPECT_FLOAT_EQ(delay, 0.4f);
    s->locomotionEnable = true;
    // The curve climbs from 0 to 2 over one second and reads 0.8 at the hit's time of 0.4, so the
    // reach becomes 3 + 0.8 = 3.8.
    s->locomotionZ = engine::AnimationCurve::Linear(0, 0, 1, 2);
    EXPECT_NEAR(s->calcAttackRange(bullet, delay), 3.8f, 1e-4);
}

TEST_F(AttackRangeTest, BombReachWinsOverLaterDamage) {
    engine::GameObject* bombGo = engine::GameObject::Create("BombTmpl");
    Bomb* bomb = bombGo->AddComponent<Bomb>();
    // Here the z of paraEulerAngles, 6, is larger than the z of paraPos, 2, and it becomes the
    // reach.
    bomb->bombEvent.paraEulerAngles = {90, 180, 6};
    bomb->bombEvent.paraPos = {1, 1, 2};
    SkillInfo* s = Skill();
    SkillEvent emit = Event(SkillEventEnum::EMIT_BOMB, 0.3f);
    emit.paraPrefab = bombGo->transform();
    SkillEvent hit = Event(SkillEventEnum::DAMAGE_SINGLE, 0.6f);
    hit.paraPos = {1, 1, 10};
    // The later hit would reach 10. Getting 6 and a delay of 0.3 shows that the first reaching
    // event decides, not the farthest one.
    s->events = {emit, hit};
    bool bullet = true;
    float delay = 0;
    EXPECT_FLOAT_EQ(s->calcAttackRange(bullet, delay), 6);
    EXPECT_FALSE(bullet);
    EXPECT_FLOAT_EQ(delay, 0.3f);
}

TEST_F(AttackRangeTest, BulletReachFromVelocityAndLife) {
    engine::GameObject* go = engine::GameObject::Create("BulletTmpl");
    Bullet* b = go->AddComponent<Bullet>();
    b->initLocalVelocity = {0, 0, 10};
    // Speed 10 for 1.5 s gives the reach of 15. The collider adds nothing to a bullet that flies.
    b->lifeTime = 1.5f;
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize({1, 1, 4});
    // A depth of 4 centred on z 2 spans 0 to 4, so the far end lies at 4. This matters in the
    // attached case below.
    box->SetCenter({0, 0, 2});
    SkillInfo* s = Skill();
    SkillEvent fire = Event(SkillEventEnum::FIRE_BULLET, 0.2f);
    fire.paraPrefab = go->transform();
    s->events = {fire};
    bool bullet = false;
    float delay = 0;
    EXPECT_FLOAT_EQ(s->calcAttackRange(bullet, delay), 15);
    EXPECT_TRUE(bullet);
    // A velocity set on the event replaces the template's own: 4 x 1.5 = 6.
    s->events[0].paraVelocity = {0, 0, 4};
    EXPECT_FLOAT_EQ(s->calcAttackRange(bullet, delay), 6);

    // An attached bullet reaches the far end of its collider, plus the
    // locomotion until its detach event.
    SkillEvent attach = Event(SkillEventEnum::ATTACH_BULLET, 0.1f);
    attach.paraPrefab = go->transform();
    // para1 pairs an attach event with its detach event, so this one has to find the detach that
    // also carries 2.
    attach.para1 = 2;
    // A decoy that comes earlier with another id. Taking it by mistake would end the locomotion at
    // 0.3 and give 4.6 in the last check.
    SkillEvent otherDetach = Event(SkillEventEnum::DETACH_BULLET, 0.3f);
    otherDetach.para1 = 1;
    SkillEvent detach = Event(SkillEventEnum::DETACH_BULLET, 0.5f);
    detach.para1 = 2;
    s->events = {attach, otherDetach, detach};
    EXPECT_FLOAT_EQ(s->calcAttackRange(bullet, delay), 4);
    // An attached bullet does not count as a bullet attack, although it uses the same template.
    EXPECT_FALSE(bullet);
    s->locomotionEnable = true;
    // The curve reads 1 at the matching detach time of 0.5, so the reach is 4 + 1 = 5. Using the
    // attach time of 0.1 would give 4.2.
    s->locomotionZ = engine::AnimationCurve::Linear(0, 0, 1, 2);
    EXPECT_NEAR(s->calcAttackRange(bullet, delay), 5, 1e-4);
}

}  // namespace
}  // namespace combat_test
