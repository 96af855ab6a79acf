// The weapon family: equipping on a marker bone with the rarity tint and
// the attached model, swings, trails and renderers per hand code, hands
// that must stay hidden, gun emitters and body weapons.

#include <map>

#include "combat/bullets/BulletEmitter.h"
#include "combat/weapons/BodyWeapon.h"
#include "combat/weapons/TwoGunOnHand.h"
#include "combat/weapons/WeaponOnHand.h"
#include "engine/render/Renderer.h"
#include "fx/unit/Trail3D.h"
#include "tests/combat/CombatFixture.h"

namespace combat_test {
namespace {

// Equips weapons on a small skeleton and checks where they sit and how their trails, renderers and
// swings react. SetUp makes the bones below one root, Single makes a weapon that names its bone,
// and equip looks that bone up from the root and hangs the weapon on it. The switches are tested
// after equip has succeeded. The two-handed tests use Single weapons as prefabs for the hands and
// feet, and then reach the equipped parts through the weapon's accessors.
class WeaponTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        root = engine::GameObject::Create("Reference")->transform();
        // The bones are kept by name so that a test can compare a weapon's parent with the exact
        // transform.
        for (const char* bone : {"LMarker", "RMarker", "LeftFoot", "RightFoot"})
            bones[bone] = engine::GameObject::Create(bone, root)->transform();
    }
    // A single weapon on a bone, with a trail and a renderer below it.
    WeaponOnHand* Single(const std::string& bone) {
        engine::GameObject* go = engine::GameObject::Create("Blade");
        // An offset other than zero shows whether equip keeps the weapon's own local position.
        go->transform()->SetLocalPosition({0, 0.5f, 0});
        auto* w = go->AddComponent<WeaponOnHand>();
        w->attachBoneName = bone;
        // Trail and renderer sit on a child, so the weapon has to look below itself to find them.
        engine::GameObject* fx = engine::GameObject::Create("Swing", go->transform());
        // Half values in every channel make a tint visible, and an untouched trail can be told by
        // its red of 0.5.
        fx->AddComponent<Trail3D>()->outwardStartColor = engine::Color(0.5f, 0.5f, 0.5f, 0.5f);
        fx->AddComponent<engine::Renderer>();
        return w;
    }
    engine::Transform* root = nullptr;
    std::map<std::string, engine::Transform*> bones;
};

TEST_F(WeaponTest, EquipSitsOnTheBoneTintsTheTrailAndFixesTheModel) {
    WeaponOnHand* w = Single("RMarker");
    engine::GameObject* gem = engine::GameObject::Create("Gem");
    gem->transform()->SetLocalPosition({0, 0, 1});
    WeaponOnHandParam param;
    // The offset moves only the attached model, from z 1 to 1.25. The weapon stays at its own
    // local position.
    param.weaponMarkerOffset = {0, 0, 0.25f};
    ASSERT_TRUE(w->equip(root, gem->transform(), 2, nullptr, &param));
    EXPECT_EQ(w->transform()->parent(), bones["RMarker"]);
    EXPECT_EQ(w->transform()->localPosition(), (engine::Vector3{0, 0.5f, 0}));
    // Rarity 2 is (0, 0, 0.75, 1), doubled.
    const engine::Color c = w->gameObject()->GetComponentInChildren<Trail3D>()->outwardStartColor;
    // The figures fit the trail's 0.5 times the tint times two: blue is 0.5 * 0.75 * 2 = 0.75,
    // alpha is 0.5 * 1 * 2 = 1, and red falls to 0.
    EXPECT_FLOAT_EQ(c.r, 0);
    EXPECT_FLOAT_EQ(c.b, 0.75f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    engine::Transform* attached = w->transform()->Find("Gem (Clone)");
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->localPosition(), (engine::Vector3{0, 0, 1.25f}));
    // A missing bone refuses; a rarity outside the table leaves the colours.
    WeaponOnHand* lost = Single("Nowhere");
    EXPECT_FALSE(lost->equip(root, nullptr, 0, nullptr, nullptr));
    WeaponOnHand* plain = Single("LMarker");
    // Unlike a missing bone, an unknown rarity does not make equip fail.
    ASSERT_TRUE(plain->equip(root, nullptr, 9, nullptr, nullptr));
    EXPECT_FLOAT_EQ(plain->gameObject()->GetComponentInChildren<Trail3D>()->outwardStartColor.r, 0.5f);
}

TEST_F(WeaponTest, TrailAndRendererSwitchesAreIdempotent) {
    WeaponOnHand* w = Single("RMarker");
    ASSERT_TRUE(w->equip(root, nullptr, 0, nullptr, nullptr));
    Trail3D* trail = w->gameObject()->GetComponentInChildren<Trail3D>();
    w->trailOn(0);
    w->trailOn(0);
    EXPECT_TRUE(trail->isTakingSample);
    // One off ends two ons, so the calls are not counted and need not be paired.
    w->trailOff(0);
    EXPECT_FALSE(trail->isTakingSample);
    EXPECT_FALSE(w->IsTrailOn());
    w->rendererOff(0);
    EXPECT_FALSE(w->gameObject()->GetComponentInChildren<engine::Renderer>()->enabled());
    w->rendererOn(0);
    EXPECT_TRUE(w->gameObject()->GetComponentInChildren<engine::Renderer>()->enabled());
}

TEST_F(WeaponTest, SwingFollowsTheWatchedAnimationAndStopsTheTrail) {
    WeaponOnHand* w = Single("RMarker");
    ASSERT_TRUE(w->equip(root, nullptr, 0, nullptr, nullptr));
    Step(1);  // started: idle and disabled
    EXPECT_FALSE(w->enabled());
    auto* anim = engine::GameObject::Create("Model")->AddComponent<engine::Animation>();
    w->startSwing(anim, "Slash");  // the model has no such clip: not playing
    EXPECT_TRUE(w->isSwinging);
    // The trail is switched on during the swing, so that its going off below can only come from
    // the end of the swing.
    w->trailOn(0);
    Step(1);
    EXPECT_FALSE(w->isSwinging);  // the watched animation is not playing: the swing ends
    EXPECT_FALSE(w->IsTrailOn());
    EXPECT_FALSE(w->enabled());
}

// Adds weapons made of two hands to the same skeleton. Pair works for any component type that has
// the two hand prefab fields.
class TwoHandTest : public WeaponTest {
protected:
    template <class T>
    T* Pair() {
        engine::GameObject* go = engine::GameObject::Create("Pair");
        T* pair = go->AddComponent<T>();
        WeaponOnHand* l = Single("LMarker");
        WeaponOnHand* r = Single("RMarker");
        // Pair stops short of equip, so a test can still add feet or a muzzle before the parts are
        // put on.
        pair->weaponOnHandLeftPrfab = l;
        pair->weaponOnHandRightPrfab = r;
        return pair;
    }
};

TEST_F(TwoHandTest, HandCodesPickTheHandsAndAHiddenHandStaysHidden) {
    TwoWeaponOnHand* pair = Pair<TwoWeaponOnHand>();
    WeaponOnHandParam param;
    param.leftHandDontEquip = true;
    ASSERT_TRUE(pair->equip(root, nullptr, 0, nullptr, &param));
    WeaponOnHand* left = pair->weaponOnHandLeft();
    WeaponOnHand* right = pair->weaponOnHandRight();
    // The pair's own object goes to the right marker, even when the left hand is the hidden one.
    EXPECT_EQ(pair->transform()->parent(), bones["RMarker"]);
    EXPECT_TRUE(left->forceDisable);
    EXPECT_FALSE(left->gameObject()->activeSelf());
    // Code 2 is the right hand, 1 the left and 0 both.
    pair->rendererOff(2);
    EXPECT_TRUE(right->IsHideRenderer());
    pair->rendererOn(0);
    pair->trailOn(1);
    // Neither the code for both hands nor the left hand's own code brings a hidden hand back.
    EXPECT_FALSE(left->gameObject()->activeSelf());
    EXPECT_FALSE(right->IsTrailOn());
    // The only trail asked for was on the hidden hand, so the pair as a whole reports none.
    EXPECT_FALSE(pair->IsTrailOn());
    // The hands go with the pair, so pointers to them must not be used as weapons afterwards.
    engine::Object::DestroyImmediate(pair->gameObject());
    EXPECT_FALSE(left->IsAlive());
    EXPECT_FALSE(right->IsAlive());
}

TEST_F(TwoHandTest, BodyWeaponCodesReachTheFeet) {
    BodyWeapon* body = Pair<BodyWeapon>();
    body->leftFootPrfab = Single("LeftFoot");
    body->rightFootPrfab = Single("RightFoot");
    ASSERT_TRUE(body->equip(root, nullptr, 0, nullptr, nullptr));
    // Code 3 reaches the left foot alone, while 0 takes in both feet as well as both hands.
    body->rendererOff(3);
    EXPECT_TRUE(body->leftFoot()->IsHideRenderer());
    EXPECT_FALSE(body->rightFoot()->IsHideRenderer());
    EXPECT_FALSE(body->weaponOnHandLeft()->IsHideRenderer());
    body->rendererOff(0);
    for (WeaponOnHand* w : {body->leftFoot(), body->rightFoot(), body->weaponOnHandLeft(), body->weaponOnHandRight()})
        EXPECT_TRUE(w->IsHideRenderer());
    // A foot without its bone fails the whole weapon after the others are on.
    BodyWeapon* broken = Pair<BodyWeapon>();
    broken->leftFootPrfab = Single("LeftFoot");
    broken->rightFootPrfab = Single("NoFoot");
    EXPECT_FALSE(broken->equip(root, nullptr, 0, nullptr, nullptr));
    // A false result does not undo the work: the left foot is still on its bone, so a caller that
    // gives up has attached parts to deal with.
    EXPECT_EQ(broken->leftFoot()->transform()->parent(), bones["LeftFoot"]);
}

TEST_F(TwoHandTest, GunsFindTheirEmittersOrNone) {
    TwoGunOnHand* guns = Pair<TwoGunOnHand>();
    // The right hand carries a muzzle below it; the left none.
    engine::GameObject* muzzle = engine::GameObject::Create("Muzzle", guns->weaponOnHandRightPrfab->transform());
    // The emitter has to be below the prefab before equip, so that the equipped hand has it.
    muzzle->AddComponent<BulletEmitter>();
    ASSERT_TRUE(guns->equip(root, nullptr, 0, nullptr, nullptr));
    // A hand without an emitter gives null, which callers must check before firing.
    EXPECT_EQ(guns->BulletEmitterLeft(), nullptr);
    ASSERT_NE(guns->BulletEmitterRight(), nullptr);
    // The emitter belongs to the equipped hand.
    EXPECT_TRUE(guns->BulletEmitterRight()->transform()->IsChildOf(guns->weaponOnHandRight()->transform()));
    // An attached model with an emitter on its root wins.
    TwoGunOnHand* modded = Pair<TwoGunOnHand>();
    engine::GameObject* barrel = engine::GameObject::Create("Barrel");
    BulletEmitter* own = barrel->AddComponent<BulletEmitter>();
    ASSERT_TRUE(modded->equip(root, barrel->transform(), 0, nullptr, nullptr));
    // Here the result is the component of the very model passed in, not one found below a hand;
    // neither hand of this pair has an emitter.
    EXPECT_EQ(modded->BulletEmitterLeft(), own);
}

}  // namespace
}  // namespace combat_test
