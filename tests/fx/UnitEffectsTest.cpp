// Enhancement glows and gem wings on a unit's model: the glow steps'
// rate, tint and lifetime scaling by mod level, player tier and socket
// sum, object mode against weapon mode, the two restores, and the wing by
// gem level on its bone.

#include <gtest/gtest.h>

#include <memory>

#include "combat/data/WeaponOnHand.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "fx/data/InvItemEnhanceEffectInfo.h"
#include "fx/unit/InvItemEnhanceEffectData.h"
#include "fx/unit/UnitGemFXEffect.h"
#include "profile/Inventory.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/InvItemData.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Transform;

// A glow template: a particle system emitting `rate` a second, living 2 s,
// white over its lifetime.
Transform* GlowTemplate(const std::string& name, float rate) {
    auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
    // The lower constant is a quarter of the rate (20 gives 5, 8 gives 2), so the tests can tell
    // whether the two constants are scaled and floored separately.
    ps->emission.rateOverTime = {engine::ParticleSystemCurveMode::TwoConstants, rate, rate / 4, rate};
    ps->m_StartLifetime = {engine::ParticleSystemCurveMode::Constant, 2, 2, 2};
    // Stopped here so that a later isPlaying() shows the effect code started the system, and a
    // weapon emitter that is left alone stays silent.
    ps->Stop();
    return ps->transform();
}

// Children not destroyed (a destroyed one leaves its parent at the frame's end).
size_t LiveChildren(const Transform* t) {
    size_t n = 0;
    // These tests step no frame, so childCount() still includes destroyed copies; adding IsAlive()
    // as 0 or 1 counts just the ones that remain.
    for (size_t i = 0; i < t->childCount(); ++i) n += t->GetChild(i)->IsAlive();
    return n;
}

// Builds one item whose definition points at one set of glow settings, plus a small skeleton to
// hang the glows on. Each test alters the item, the settings or the player and runs the update on
// `data`. `app` is declared before the other members, so it is destroyed last, after `item` and
// `data` have let go of their references.
class Glow : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<engine::Application>();
        inventory = GameObject::Create("Profile")->AddComponent<Inventory>();
        // The profile is never handed to the effect, which has to find it by itself; the tier test
        // changes only this level and expects the tint to follow.
        inventory->kingLevel = 1;
        root = GameObject::Create("Reference")->transform();
        // The bone sits two levels below the root (Reference, Pelvis, Bip001), so looking through
        // the root's direct children would not find it. No test sets particleBoneName to it: the
        // default name has to lead here.
        bip = GameObject::Create("Bip001", GameObject::Create("Pelvis", root)->transform())->transform();
        effect = GameObject::Create("EffectInfo")->AddComponent<InvItemEnhanceEffectInfo>();
        effect->enhanceParticleTemplate = GlowTemplate("Shine", 20);
        effect->slotsParticleTemplate = GlowTemplate("Sockets", 8);
        // Templates are kept inactive.
        effect->enhanceParticleTemplate->gameObject()->SetActive(false);
        // Inactive templates mean that a copy must be switched on by the update itself, which the
        // activeInHierarchy() check relies on.
        effect->slotsParticleTemplate->gameObject()->SetActive(false);
        def = GameObject::Create("Item")->AddComponent<InvItemInfo>();
        // The update reaches the settings through the item's definition, so clearing this one link
        // is enough to leave the item without a glow.
        def->enhanceEffectInfo = effect;
        item = std::make_shared<InvItemData>();
        item->itemInfo = def;
    }
    // Sockets holding definitions of these maxQuality values (0: an empty socket).
    void Socket(std::initializer_list<int> qualities) {
        // A new list on each call, so gems from an earlier case do not add to the sum of the next.
        item->slotItemInfos = std::make_shared<std::vector<engine::Ref<InvItemInfo>>>();
        for (int q : qualities) {
            InvItemInfo* gem = nullptr;
            // A quality of 0 leaves the pointer null but still appends an entry: {7, 7, 0} makes
            // three sockets, two of them filled.
            if (q > 0) {
                gem = GameObject::Create("Gem")->AddComponent<InvItemInfo>();
                gem->maxQuality = q;
            }
            item->slotItemInfos->emplace_back(gem);
        }
    }
    // Gives null for an empty or destroyed reference, so a test can ask for the system of a glow
    // that is not shown.
    static ParticleSystem* Ps(const engine::Ref<Transform>& t) {
        return t ? t->gameObject()->GetComponent<ParticleSystem>() : nullptr;
    }
    std::unique_ptr<engine::Application> app;
    Inventory* inventory = nullptr;
    Transform* root = nullptr;
    Transform* bip = nullptr;
    InvItemEnhanceEffectInfo* effect = nullptr;
    InvItemInfo* def = nullptr;
    std::shared_ptr<InvItemData> item;
    InvItemEnhanceEffectData data;
};

// The rows fit k = (modLevel - 1) / 80, held at 1: level 5 gives 4/80 = 0.05, level 41 gives 0.5,
// and level 200 is cut back to 1. Both rate constants are multiplied by k and then raised to at
// least 1 separately, so at level 41 they become 10 and 2.5. Level 4 is below the threshold and
// gets no copy at all.
TEST_F(Glow, ModLevelScalesTheRateWithAFloorOfOneAndNoGlowBelowFive) {
    struct Case {
        int modLevel;
        bool shown;
        float rate, low;  // the copy's single and lower rate constants
    } cases[] = {
        {4, false, 0, 0},
        {5, true, 1, 1},     // k 0.05: 20 -> 1, the lower 5 -> 0.25 raised to 1
        {41, true, 10, 2.5f},
        {81, true, 20, 5},   // k 1
        {200, true, 20, 5},  // k clamped
    };
    for (const Case& c : cases) {
        item->modLevel = c.modLevel;
        // The same `data` serves all the cases, so each update must first clear what the previous
        // one made.
        data.newUpdateInvItemData(item.get(), root, nullptr);
        ParticleSystem* ps = Ps(data.enhanceParticleInst);
        ASSERT_EQ(ps != nullptr, c.shown) << c.modLevel;
        // Level 4 ends here: the checks below need a copy to look at.
        if (!ps) continue;
        EXPECT_EQ(ps->transform()->parent(), bip) << "found depth first below the root";
        EXPECT_TRUE(ps->gameObject()->activeInHierarchy());
        EXPECT_TRUE(ps->isPlaying());
        EXPECT_FLOAT_EQ(ps->emission.rateOverTime.constant, c.rate) << c.modLevel;
        EXPECT_FLOAT_EQ(ps->emission.rateOverTime.constantMin, c.low) << c.modLevel;
        // Still one entry after several updates in a row: the list is rebuilt, not appended to.
        EXPECT_EQ(data.m_EnhanceParticleInstArray->size(), 1u);
    }
    // Had the template been scaled in place, its 20 would have dropped to 1 at level 5 and the
    // later cases would have started from there.
    EXPECT_FLOAT_EQ(Ps(effect->enhanceParticleTemplate)->emission.rateOverTime.constant, 20) << "template untouched";
}

// The rows fit tier = (playerLevel - 1) / 10 in whole numbers, held at 5: levels 1 and 10 give 0,
// 11 gives 1, 51 gives 5, and 100 would give 9 but stays at 5.
TEST_F(Glow, ThePlayersLevelTierTintsTheColourOverLifetime) {
    struct Case {
        int playerLevel, tier;
    } cases[] = {{1, 0}, {10, 0}, {11, 1}, {21, 2}, {41, 4}, {51, 5}, {100, 5}};
    // A grey lower colour shows that the tint is multiplied in, where a plain overwrite would give
    // the tint itself. It has to be set before the first update, because the copies take it from
    // the template.
    Ps(effect->enhanceParticleTemplate)->colorOverLifetime.color.colorMin = Color(0.5f, 0.5f, 0.5f, 0.5f);
    // Any level from 5 up would do; below that there is no copy whose colour could be read.
    item->modLevel = 12;
    for (const Case& c : cases) {
        inventory->kingLevel = c.playerLevel;
        data.newUpdateInvItemData(item.get(), root, nullptr);
        const engine::MinMaxGradient& got = Ps(data.enhanceParticleInst)->colorOverLifetime.color;
        const Color& tint = InvItemEnhanceEffectInfo::modLevelLimitColor[size_t(c.tier)];
        EXPECT_EQ(got.color, tint) << c.playerLevel;
        EXPECT_EQ(got.colorMax, tint) << c.playerLevel;
        // The template's 0.5 is multiplied by the tint channel by channel, while the alpha comes
        // out as the template's 0.5.
        EXPECT_EQ(got.colorMin, Color(0.5f * tint.r, 0.5f * tint.g, 0.5f * tint.b, 0.5f)) << c.playerLevel;
    }
    // The checks above compare with the table itself and would pass whatever it held; this one
    // pins an entry to its numbers.
    EXPECT_EQ(InvItemEnhanceEffectInfo::modLevelLimitColor[4], Color(0.86f, 0.4f, 0.06f, 1));
}

// The sums in the rows fit a gem counting as its quality plus 5: 7 gives 12 and 18 gives 23, one
// short of the threshold. The lifetime grows by a quarter for each socket after the first, so the
// template's 2 s becomes 2.5 s with two sockets and 3 s with three.
TEST_F(Glow, TheSocketGlowShowsFromASumOf24AndLivesLongerWithMoreSockets) {
    struct Case {
        std::initializer_list<int> sockets;
        bool shown;
        float lifetime;
    } cases[] = {
        {{7, 7}, true, 2.5f},        // 12 + 12 = 24, two sockets: x1.25
        {{18}, false, 0},            // 23
        {{30}, true, 2},             // one socket: x1
        {{7, 7, 0}, true, 3},        // the empty socket counts for the lifetime
    };
    // Below 5, so the enhancement glow stays off and the socket glow is tested alone.
    item->modLevel = 1;
    for (const Case& c : cases) {
        Socket(c.sockets);
        // Each case gets a new copy that starts from the template's 2 s; scaling the previous copy
        // again would compound the factors.
        data.newUpdateInvItemData(item.get(), root, nullptr);
        ParticleSystem* ps = Ps(data.slotsParticleInst);
        ASSERT_EQ(ps != nullptr, c.shown);
        EXPECT_EQ(data.enhanceParticleInst, nullptr) << "mod level 1 shows no enhancement glow";
        if (!ps) continue;
        EXPECT_TRUE(ps->isPlaying());
        EXPECT_FLOAT_EQ(ps->emission.rateOverTime.constant, 8) << "the socket glow is off or at full rate";
        EXPECT_FLOAT_EQ(ps->m_StartLifetime.constant, c.lifetime);
    }
}

// A weapon that offers one emitter for each glow. Both points must be set before it is handed to
// an update, since an unset one would be pushed as a null pointer.
class GlowWeapon : public AbstractWeaponOnHand {
    BD_REFLECT_OBJECT(GlowWeapon)
public:
    engine::Ref<Transform> enhancePoint, slotsPoint;
    void collectEnhanceParticleEmitter(std::vector<Transform*>& p) override { p.push_back(enhancePoint.Get()); }
    void collectSlotsParticleEmitter(std::vector<Transform*>& p) override { p.push_back(slotsPoint.Get()); }
};
// Describes only the base type; the two points are plain members that the tests fill by hand.
void GlowWeapon::Reflect(engine::TypeBuilder<GlowWeapon>& type) { type.Base<AbstractWeaponOnHand>(); }

TEST_F(Glow, WeaponModeGlowsOnlyTheFlaggedEmittersAndCopiesNoTemplate) {
    auto* weapon = GameObject::Create("Weapon")->AddComponent<GlowWeapon>();
    weapon->enhancePoint = GlowTemplate("EnhancePoint", 20);
    weapon->slotsPoint = GlowTemplate("SlotsPoint", 8);
    // Only the socket flag is set. It puts the whole update into weapon mode, so the enhancement
    // glow is not copied from its template either.
    effect->slotsParticleOnWeapon = true;
    // High enough for an enhancement glow in object mode, so its absence below is down to the mode
    // and not the level.
    item->modLevel = 60;
    Socket({7, 7});
    data.newUpdateInvItemData(item.get(), root, weapon);
    EXPECT_EQ(data.enhanceParticleInst, nullptr);
    EXPECT_EQ(data.slotsParticleInst, nullptr);
    EXPECT_EQ(LiveChildren(bip), 0u) << "nothing is made from the templates";
    EXPECT_FALSE(Ps(weapon->enhancePoint)->isPlaying()) << "its enhancement emitter is not flagged";
    ParticleSystem* sockets = Ps(weapon->slotsPoint);
    EXPECT_TRUE(sockets->isPlaying());
    // The weapon's own system is changed in place: 2 s x 1.25 for two sockets.
    EXPECT_FLOAT_EQ(sockets->m_StartLifetime.constant, 2.5f);
    ASSERT_TRUE(data.m_SlotsParticleInstArray);
    EXPECT_EQ(data.m_SlotsParticleInstArray->size(), 1u);

    // Running the step again multiplies the present values again.
    data.applyEffectOnSlotsParticleInst(item.get(), 24, weapon->slotsPoint.Get());
    // The second call starts from the 2.5 s left by the first: 2.5 x 1.25 = 3.125. Callers must
    // therefore not repeat this step on the same emitter if they want the lifetime kept.
    EXPECT_FLOAT_EQ(sockets->m_StartLifetime.constant, 3.125f);

    // restore leaves the weapon's emitters; without a weapon nothing happens.
    data.restore();
    EXPECT_TRUE(weapon->slotsPoint);
    EXPECT_EQ(data.enhanceEffectInfo, nullptr);
    data.newUpdateInvItemData(item.get(), root, nullptr);
    // The flag is still set and the item still qualifies for both glows, yet a missing weapon does
    // not make the update fall back to copying templates.
    EXPECT_EQ(LiveChildren(bip), 0u);
}

TEST_F(Glow, RestoreTakesOffTheCopiesAndAnUpdateDestroysWhatTheLastShowed) {
    item->modLevel = 30;
    Socket({7, 7});
    data.newUpdateInvItemData(item.get(), root, nullptr);
    // These references turn false once their object is destroyed, so they can tell the old copies
    // from the new ones after `data` has moved on.
    engine::Ref<Transform> shine = data.enhanceParticleInst, sockets = data.slotsParticleInst;
    ASSERT_TRUE(shine && sockets);
    data.newUpdateInvItemData(item.get(), root, nullptr);
    EXPECT_FALSE(shine) << "the next update destroys what was recorded";
    EXPECT_FALSE(sockets);
    // One entry again, which is the new copy: the destroyed one is not left in the list.
    EXPECT_EQ(data.m_EnhanceParticleInstArray->size(), 1u);
    shine = data.enhanceParticleInst;
    sockets = data.slotsParticleInst;
    data.restore();
    EXPECT_FALSE(shine);
    EXPECT_FALSE(sockets);
    EXPECT_EQ(data.enhanceEffectInfo, nullptr);
    data.restore();  // nothing held: nothing happens

    // No settings, no root bone or no bone of that name: nothing is shown.
    effect->particleBoneName = "Tail";
    data.newUpdateInvItemData(item.get(), root, nullptr);
    EXPECT_EQ(data.enhanceParticleInst, nullptr);
    data.newUpdateInvItemData(item.get(), nullptr, nullptr);
    def->enhanceEffectInfo = nullptr;
    data.newUpdateInvItemData(item.get(), root, nullptr);
    data.newUpdateInvItemData(nullptr, root, nullptr);
    // Covers the four calls above together: unknown bone, null root, no settings and null item
    // each return without leaving a copy on the bone.
    EXPECT_EQ(LiveChildren(bip), 0u);
}

TEST(RareColor, SixColoursByRarity) {
    const auto& c = InvItemEnhanceEffectInfo::rareColor;
    // An assertion that ends the test, because the lines below index up to 5.
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0], Color(0.75f, 0.75f, 0.75f, 1));
    EXPECT_EQ(c[2], Color(0, 0, 0.75f, 1));
    EXPECT_EQ(c[5], Color(1, 0, 1, 1));
}

// A unit stand-in answering its model's root bone.
class ModelUnit : public engine::Component, public IModelRootBone {
    // The wing effect is never given this unit; it finds the root bone through the interface of a
    // component on its own object. Until a test sets `rootBone` the answer is null, which is the
    // case of a model without a skeleton.
    BD_REFLECT_OBJECT(ModelUnit)
public:
    engine::Ref<Transform> rootBone;
    Transform* normalModelRootBone() const override { return rootBone.Get(); }
};
void ModelUnit::Reflect(engine::TypeBuilder<ModelUnit>& type) { type.Base<engine::Component>(); }

// One unit with four wing templates, where a template's place in m_FXArray is its tier. The tests
// attach wings by level or by index and look at where the copy ends up.
class Wings : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<engine::Application>();
        GameObject* go = GameObject::Create("Striker");
        // Away from the origin, so a wing placed at the unit cannot be mistaken for one left at
        // zero.
        go->transform()->SetPosition({3, 0, 4});
        unit = go->AddComponent<ModelUnit>();
        gem = go->AddComponent<UnitGemFXEffect>();
        gem->m_BoneName = "Spine";
        for (int i = 0; i < 4; ++i) {
            GameObject* wing = GameObject::Create("Wing" + std::to_string(i));
            // The offset tells the two placements apart: it is kept on a bone and dropped when the
            // wing stands free at the unit.
            wing->transform()->SetLocalPosition({0, 0.5f, -0.2f});
            wing->SetActive(false);  // templates are kept inactive
            gem->m_FXArray.emplace_back(wing->transform());
        }
    }
    std::unique_ptr<engine::Application> app;
    ModelUnit* unit = nullptr;
    UnitGemFXEffect* gem = nullptr;
};

// The tiers begin at levels 5, 20, 40 and 60, and each row pair tests both sides of a step: 19 is
// still tier 0, 20 is tier 1. Below 5 the index is -1 and no wing is shown.
TEST_F(Wings, GemLevelsGiveTheirWingTier) {
    struct Case {
        int level, index;
    } cases[] = {{4, -1}, {5, 0}, {19, 0}, {20, 1}, {39, 1}, {40, 2}, {59, 2}, {60, 3}, {99, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(UnitGemFXEffect::GetWingIndexByLevel(c.level), c.index) << c.level;
        gem->AttachFXByLevel(c.level);
        Transform* shown = gem->currentEffect();
        // The copy's name carries its template's name plus the clone suffix, so this shows which
        // template was used; an empty string stands for no wing.
        EXPECT_EQ(shown ? shown->GetName() : "", c.index < 0 ? "" : "Wing" + std::to_string(c.index) + " (Clone)");
    }
}

TEST_F(Wings, TheWingGoesOnItsBoneOrStandsAtTheUnitWithoutARootBone) {
    // Without a root bone: unparented, at the unit, no rotation.
    gem->AttachFXByIndex(1);
    engine::Ref<Transform> first = gem->currentEffect();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), nullptr);
    // Exactly the unit's position: with the template's offset added, y would be 0.5.
    EXPECT_EQ(first->position(), engine::Vector3(3, 0, 4));

    Transform* root = GameObject::Create("Bip001", unit->transform())->transform();
    Transform* spine = GameObject::Create("Spine", root)->transform();
    unit->rootBone = root;
    gem->AttachFXByIndex(1);
    // There is no shortcut for an unchanged index; the wing is made anew, and so moves to the bone
    // that has appeared meanwhile.
    EXPECT_FALSE(first) << "the same index still replaces";
    ASSERT_NE(gem->currentEffect(), nullptr);
    EXPECT_EQ(gem->currentEffect()->parent(), spine);
    // On a bone the template's local offset survives the parenting.
    EXPECT_EQ(gem->currentEffect()->localPosition(), engine::Vector3(0, 0.5f, -0.2f));
    EXPECT_TRUE(gem->currentEffect()->gameObject()->activeInHierarchy());

    gem->m_BoneName = "Wingless";
    gem->AttachFXByIndex(0);
    EXPECT_EQ(gem->currentEffect()->parent(), unit->transform()) << "no such bone: the component's object";

    // Index 3 of three templates: nothing, and the old wing goes.
    engine::Ref<Transform> old = gem->currentEffect();
    // Three templates remain, so index 3, valid until now, is one past the end.
    gem->m_FXArray.pop_back();
    gem->AttachFXByIndex(3);
    EXPECT_EQ(gem->currentEffect(), nullptr);
    EXPECT_FALSE(old);
    // The value GetWingIndexByLevel gives below level 5; it has to be accepted as a request for no
    // wing.
    gem->AttachFXByIndex(-1);
    EXPECT_EQ(gem->currentEffect(), nullptr);

    // A carrying part named by the model's content is taken first.
    gem->attachTarget = root;
    // m_BoneName still names a bone that does not exist, so the wing can only have reached `root`
    // through attachTarget.
    gem->AttachFXByIndex(2);
    ASSERT_NE(gem->currentEffect(), nullptr);
    EXPECT_EQ(gem->currentEffect()->parent(), root);
}

}  // namespace

// Registered at file scope, after the anonymous namespace has closed; its names can still be used
// here because this is the same source file.
BD_REGISTER_TYPE(GlowWeapon)
BD_REGISTER_TYPE(ModelUnit)
