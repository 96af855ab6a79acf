// The content's bullets: every gun record names a template of its kind,
// authored as the bullets need it (a trigger and a body without gravity on
// "IOBullet"), and the two landmines are bullets of their own kind.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "arena/data/InfoTables.h"
#include "arena/weapons/BaseBullet.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

// Empty when the template is a usable bullet of kind K.
template <class K>
std::string Faults(const Zestrun::BaseBullet* bullet) {
    // The checks below go through the pointer, so null returns at once as its own fault. After
    // that the checks add up: a bullet on the wrong layer with a solid collider gives "layer
    // trigger ", so one run names both.
    if (!bullet) return "no bullet";
    std::string faults;
    if (!dynamic_cast<const K*>(bullet)) faults += "kind ";
    const engine::GameObject* go = bullet->gameObject();
    if (go->layer() != engine::LayerMask::NameToLayer("IOBullet")) faults += "layer ";
    const auto* body = go->GetComponent<engine::Rigidbody>();
    if (!body || body->useGravity()) faults += "body ";
    const auto* trigger = go->GetComponent<engine::Collider>();
    if (!trigger || !trigger->isTrigger()) faults += "trigger ";
    return faults;
}

TEST(BulletContentTest, EveryGunAndLandmineHasABulletTemplateOfItsKind) {
    engine::Application app;
    (void)engine::TypeOf<engine::SkinnedMeshRenderer>(), (void)engine::TypeOf<engine::SphereCollider>();
    (void)engine::TypeOf<engine::ParticleSystem>();
    // The project's settings are applied before anything is checked, because Faults looks up
    // "IOBullet" by name.
    engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();
    engine::ContentLoader loader{BD_CONTENT_DIR};
    loader.Install();
    const auto* table = engine::Resources::Load<Zestrun::BulletInfoRes>("Arena/Tables/BulletInfoRes");
    ASSERT_NE(table, nullptr);
    int checked = 0;
    for (const Zestrun::BulletInfo& gun : table->Records()) {
        // A fatal check, because the next line goes through the template. A template that is set
        // but carries no BaseBullet goes on as null and comes back from Faults as "no bullet".
        ASSERT_TRUE(gun.m_BulletModelDetail) << gun.m_BulletInfoId;
        const auto* bullet = gun.m_BulletModelDetail->GetComponent<Zestrun::BaseBullet>();
        std::string faults;
        switch (gun.m_BulletInfoId) {
            case 20001: faults = Faults<Zestrun::SnipingBullet>(bullet); break;
            case 20003: faults = Faults<Zestrun::HomingBullet>(bullet); break;
            case 20004: faults = Faults<Zestrun::MinigunBullet>(bullet); break;
            case 20005: faults = Faults<Zestrun::FlameBullet>(bullet); break;
            case 20006: faults = Faults<Zestrun::MortarBullet>(bullet); break;
            case 20007: faults = Faults<Zestrun::BubbleBullet>(bullet); break;
            // A gun added to the table fails here until it is given a case with its bullet kind.
            default: faults = "unexpected gun";
        }
        EXPECT_EQ(faults, "") << gun.m_BulletInfoId;
        ++checked;
    }
    // The loop alone would pass on an empty table or one that lost a gun, so the count is checked
    // too. A new gun needs both a case above and a higher number here.
    EXPECT_EQ(checked, 6);
    // The mines stand in no gun record, so they are loaded by path. A failed load arrives as null
    // and is reported as "no bullet" with its path.
    for (const char* mine : {"Arena/Templates/LandmineSpike", "Arena/Templates/LandmineBlast"})
        EXPECT_EQ(Faults<Zestrun::LandmineBullet>(engine::Resources::Load<Zestrun::BaseBullet>(mine)), "") << mine;
    const auto* flame = engine::Resources::Load<Zestrun::FlameBullet>("Arena/Templates/FlameBullet");
    ASSERT_NE(flame, nullptr);
    EXPECT_TRUE(flame->m_ShootingFX) << "the flame-thrower takes its flame from the bullet";
}

}  // namespace
