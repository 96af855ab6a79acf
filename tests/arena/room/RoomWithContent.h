#pragma once
// The room replica as a match scene holds it: the content's settings,
// physics and animation, the unit and pickup templates and their tables,
// on a 100 m floor. For the replica's tests, beside their Application and
// content loader.

#include <cstdint>
#include <memory>
#include <string>

#include "arena/data/InfoTables.h"
#include "arena/data/StaticResManager.h"
#include "arena/room/LobbyManager.h"
#include "arena/unit/BattleUnitBillboard.h"
#include "arena/unit/DummyUnit.h"
#include "arena/weapons/GunModule.h"
#include "arena/weapons/Pickups.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Outline.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace arena_room {

// A member as the server's join creates it: robot 10006 with gun 20001 at level 1.
inline std::shared_ptr<Pb::CreateCharInfo> Member(uint32_t index, float x = 0, float z = 0, uint32_t team = 0) {
    auto m = std::make_shared<Pb::CreateCharInfo>();
    m->set_playerindex(index);
    m->set_name("P" + std::to_string(index));
    m->set_teamid(team);
    m->mutable_transformattrib()->set_xpos(x);
    m->mutable_transformattrib()->set_zpos(z);
    m->mutable_unitattrib()->set_charinfoid(10006);
    m->mutable_unitattrib()->set_level(1);
    m->mutable_unitattrib()->set_maxhp(100);
    m->mutable_unitattrib()->mutable_gunattrib()->set_guntype(20001);
    return m;
}

// Null when a template is missing from the content.
inline Zestrun::LobbyManager* MakeRoomWithContent(engine::Application& app, engine::ContentLoader& loader) {
    // The templates' component types, registered before they are read.
    (void)engine::TypeOf<engine::SkinnedMeshRenderer>(), (void)engine::TypeOf<engine::TrailRenderer>();
    (void)engine::TypeOf<engine::Outline>(), (void)engine::TypeOf<Zestrun::GunModule>();
    (void)engine::TypeOf<engine::Canvas>(), (void)engine::TypeOf<engine::Image>();
    (void)engine::TypeOf<Zestrun::BattleUnitBillboard>(), (void)engine::TypeOf<engine::SphereCollider>();
    engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();
    app.AddModule<engine::PhysicsWorld>();
    app.AddModule<engine::AnimationModule>();
    loader.Install();
    Zestrun::StaticResManager::LoadTableFrom(*engine::Resources::Load<Zestrun::CharInfoRes>("Arena/Tables/CharInfoRes"));
    Zestrun::StaticResManager::LoadTableFrom(*engine::Resources::Load<Zestrun::BulletInfoRes>("Arena/Tables/BulletInfoRes"));
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(100, 1, 100));
    floor->transform()->SetPosition(engine::Vector3(0, -0.5f, 0));
    Zestrun::LobbyManager* room = engine::GameObject::Create("Room")->AddComponent<Zestrun::LobbyManager>();
    room->m_DummyTemplate = engine::Resources::Load<Zestrun::DummyUnit>("Arena/Templates/Unit");
    room->m_CrystalTemplate = engine::Resources::Load<Zestrun::Crystal>("Arena/Templates/Crystal");
    room->m_HealthPackTemplate = engine::Resources::Load<Zestrun::HealthPack>("Arena/Templates/HealthPack");
    room->m_WeaponChestTemplate = engine::Resources::Load<Zestrun::WeaponChest>("Arena/Templates/WeaponChest");
    const bool complete = room->m_DummyTemplate && room->m_CrystalTemplate && room->m_HealthPackTemplate &&
                          room->m_WeaponChestTemplate;
    return complete ? room : nullptr;
}

}  // namespace arena_room
