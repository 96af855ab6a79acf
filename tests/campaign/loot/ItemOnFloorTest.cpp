// A floor prize in a real battle: who may take it, what it grants through
// the profile, the effect and clip of the claim, and its end.
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/content/Instantiate.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/InvItemData.h"
#include "tests/campaign/loot/LootFixture.h"

namespace loot_test {
namespace {

// Each test lays a copy of an inactive template in the running battle and lets a frame pass so
// that it starts. A claim then comes about in one of two ways: a unit is moved onto the prize and
// the frames deliver the entry, or the test calls OnZoneEntered itself with a collider.
class ItemOnFloorTest : public LootFixture {
protected:
    void SetUp() override {
        LootFixture::SetUp();
        auto clip = std::make_unique<engine::AudioClip>();
        clip->SetName("Chime");
        // The raw pointer is read before the move empties the unique_ptr. The asset store then
        // owns the clip, and the skill events refer to it through this pointer.
        chime = clip.get();
        engine::AssetStore::Adopt(std::move(clip));
    }
    // An item definition of the class in the profile's table.
    InvItemInfo* Item(int32_t id, InvItemClass cls) {
        auto* info = Template("Item" + std::to_string(id))->AddComponent<InvItemInfo>();
        info->itemId = id;
        info->itemClass = cls;
        info->maxQty = 999;
        return info;
    }
    // A skill chiming at 0 and 4.9 s (inside the claim's 0..5 s) and at 6 s.
    SkillInfo* ChimeSkill() {
        auto* skill = Template("Chimes")->AddComponent<SkillInfo>();
        for (float t : {0.f, 4.9f, 6.f}) {
            SkillEvent e;
            e.eventTime = t;
            e.skillEventType = SkillEventEnum::SOUND_ONESHOT;
            e.sound = chime;
            skill->events.push_back(e);
        }
        skill->levelInfoArray.resize(1);
        return skill;
    }
    // Counts over everything recorded so far and resets nothing, so a caller compares the values
    // before and after a claim.
    static int Chimes() {
        int n = 0;
        for (const engine::AudioRecord& r : engine::AudioRecorder::records()) n += r.clip == "Chime" ? 1 : 0;
        return n;
    }
    // The turn of 30 degrees is there to be found again on the effect that the claim copies.
    ItemOnFloor* Lay(ItemOnFloor* tmpl, const engine::Vector3& at) {
        return engine::Instantiate(tmpl, at, engine::Quaternion::Euler(0, 30, 0));
    }
    int Cash() const { return m_Inv->getQuantityResource(QuantityResourceEnum::CASH); }
    // A definition that was never granted has no item data, which counts as zero held.
    int Held(int32_t id) const {
        std::shared_ptr<InvItemData> d = m_Inv->getItemData(id);
        return d ? d->qty : 0;
    }

    engine::AudioClip* chime = nullptr;
};

TEST_F(ItemOnFloorTest, OnlyAPlayerUnitTakesItAndTakesItOnce) {
    ItemOnFloor* tmpl = PrizeTemplate();
    tmpl->prizeResouceType = QuantityResourceEnum::CASH;
    tmpl->prizeResourceQty = 50;
    Unit* enemy = Enemy(InFront(20));
    ASSERT_NE(enemy, nullptr);
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    crate->transform()->SetPosition(InFront(20));
    auto* crateBox = crate->AddComponent<engine::BoxCollider>();
    Frames(2);

    struct Case {
        const char* name;
        Unit* walker;  // a unit walking in, or none (the crate's collider enters)
        bool claims;
    };
    // One prize serves all three cases, so the hero has to come last: his claim uses it up.
    const Case cases[] = {{"an enemy", enemy, false}, {"a non-unit collider", nullptr, false}, {"the hero", hero, true}};
    // The spot is read once, because InFront follows the hero and he later walks onto it.
    const engine::Vector3 spot = InFront(8);
    ItemOnFloor* prize = Lay(tmpl, spot);
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int cash = Cash();
        if (c.walker) {
            c.walker->transform()->SetPosition(spot);
            Frames(2);
        } else {
            // The crate stays 20 m out; its collider is handed straight to the prize instead.
            prize->OnZoneEntered(*crateBox);
        }
        EXPECT_EQ(prize->Claimed(), c.claims);
        EXPECT_EQ(Cash() - cash, c.claims ? 50 : 0);
        // The enemy leaves the spot again so that it cannot take part in the later cases. The hero
        // stays.
        if (c.walker && c.walker != hero) {
            c.walker->transform()->SetPosition(InFront(20));
            Frames(2);
        }
    }
    // A second entry before its end grants nothing.
    const int cash = Cash();
    // At most two frames have run since the claim, so the prize is still there to be entered
    // again.
    prize->OnZoneEntered(*hero->gameObject()->GetComponent<engine::Collider>());
    EXPECT_EQ(Cash(), cash);
}

TEST_F(ItemOnFloorTest, TheClaimGrantsACountedItemButNoEquipmentAlongWithItsResourceAndSkill) {
    struct Case {
        const char* name;
        InvItemClass cls;
        int qty;
        int held;  // items of that definition held afterwards
    };
    // The three foods make one new entry with a quantity of 3. Equipment is not granted even with
    // a quantity of 1, and a quantity of 0 creates no entry. The 50 cash and the skill come in
    // every case.
    const Case cases[] = {{"a counted item", InvItemClass::FOOD, 3, 3},
                          {"equipment", InvItemClass::EQUIP, 1, 0},
                          {"no quantity", InvItemClass::MATERIAL, 0, 0}};
    int32_t id = 7001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemOnFloor* tmpl = PrizeTemplate();
        tmpl->prizeItemInfo = Item(id, c.cls);
        tmpl->prizeItemQty = c.qty;
        tmpl->prizeResouceType = QuantityResourceEnum::CASH;
        tmpl->prizeResourceQty = 50;
        const size_t itemsBefore = m_Inv->invItemDataArray.size();
        const int cash = Cash();
        const int chimes = Chimes();
        ItemOnFloor* prize = Lay(tmpl, InFront(8));
        // The skill and its level are set on the copy before the entry, since the claim is what
        // runs them.
        prize->SetPrizeSkillInfo(ChimeSkill());
        prize->SetPrizeSkilllevel(1);
        Frames(1);
        prize->OnZoneEntered(*hero->gameObject()->GetComponent<engine::Collider>());
        EXPECT_EQ(Held(id), c.held);
        EXPECT_EQ(m_Inv->invItemDataArray.size() - itemsBefore, c.held > 0 ? 1u : 0u);
        EXPECT_EQ(Cash() - cash, 50);
        EXPECT_EQ(Chimes() - chimes, 2);  // the events of 0..5 s, at once
        // A fresh id for each case means that nothing of that definition is held before its claim.
        ++id;
        // The hero has not moved, so the next prize lies on the same spot; these frames give the
        // claimed one time to go.
        Frames(10);
    }
}

TEST_F(ItemOnFloorTest, TheClaimCopiesItsEffectPlaysItsClipAndEndsATenthOfASecondLater) {
    ItemOnFloor* tmpl = PrizeTemplate();
    engine::GameObject* effect = Template("Sparkle");
    tmpl->unlockTemplate = effect;
    auto* anim = tmpl->gameObject()->AddComponent<engine::Animation>();
    // With automatic play off, a playing clip can only be the work of the claim.
    anim->m_PlayAutomatically = false;
    auto clip = std::make_unique<engine::AnimationClip>();
    clip->SetName("Pop");
    // The clip lasts 1 s, far longer than the prize does after its claim, so the end does not wait
    // for it.
    clip->m_Length = 1;
    anim->m_Clip = clip.get();
    anim->m_Clips.emplace_back(clip.get());
    engine::AssetStore::Adopt(std::move(clip));
    ItemOnFloor* prize = Lay(tmpl, InFront(8));
    Frames(1);
    // The reference turns false once the prize is destroyed, which a raw pointer could not show.
    const engine::Ref<ItemOnFloor> ref = prize;
    hero->transform()->SetPosition(prize->transform()->position());
    Frames(1);
    ASSERT_TRUE(prize->Claimed());
    EXPECT_TRUE(prize->gameObject()->GetComponent<engine::Animation>()->isPlaying());
    // The effect template is a child of the template root and is not found here, so the single
    // match is the copy.
    std::vector<engine::GameObject*> sparks = Roots("Sparkle");
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0]->transform()->position(), prize->transform()->position());
    EXPECT_NEAR(sparks[0]->transform()->eulerAngles().y, 30.f, 1e-3f);
    // The first wait stops short of the tenth of a second, and the second brings the total to 0.12
    // s, past it.
    GameSeconds(0.06f);
    EXPECT_TRUE(ref);
    GameSeconds(0.06f);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace loot_test
