// Fuzzes the arena room replica: the input's bytes choose a stream of
// decoded server messages (members, pickups, landmines, snapshots, room
// states, buffs, hit points, levels, placements, with any index, id or
// float) handed to a live replica with the content's templates, with a
// physics step after every few. Whatever arrives, nothing crashes and every
// unit stays at a finite place.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "arena/data/InfoTables.h"
#include "arena/data/StaticResManager.h"
#include "arena/room/LobbyManager.h"
#include "arena/hud/radar/UIUnitRadarClient.h"
#include "arena/unit/BattleUnitBillboard.h"
#include "arena/weapons/AutoDestroy.h"
#include "arena/weapons/BaseBullet.h"
#include "arena/weapons/GunModule.h"
#include "arena/weapons/Pickups.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "tests/arena/room/RoomInputDriver.h"

namespace {

// The types the content's templates name, linked in so their documents load.
void LinkContentTypes() {
    (void)engine::TypeOf<engine::SkinnedMeshRenderer>(), (void)engine::TypeOf<engine::TrailRenderer>();
    (void)engine::TypeOf<engine::Outline>(), (void)engine::TypeOf<engine::SphereCollider>();
    (void)engine::TypeOf<engine::Canvas>(), (void)engine::TypeOf<engine::Image>(), (void)engine::TypeOf<engine::UIText>();
    (void)engine::TypeOf<engine::ParticleSystem>(), (void)engine::TypeOf<Zestrun::AutoDestroy>();
    (void)engine::TypeOf<Zestrun::GunModule>(), (void)engine::TypeOf<Zestrun::BattleUnitBillboard>();
    (void)engine::TypeOf<Zestrun::UIUnitRadarClient>(), (void)engine::TypeOf<Zestrun::SnipingBullet>();
    (void)engine::TypeOf<Zestrun::HomingBullet>(), (void)engine::TypeOf<Zestrun::MinigunBullet>();
    (void)engine::TypeOf<Zestrun::FlameBullet>(), (void)engine::TypeOf<Zestrun::MortarBullet>();
    (void)engine::TypeOf<Zestrun::BubbleBullet>(), (void)engine::TypeOf<Zestrun::LandmineBullet>();
}

}  // namespace

// Builds an application, content loader, floor and room from scratch for each input, then
// alternates messages and frames until the bytes or the step limit run out. An empty input still
// runs the whole setup and returns without a step. The loader is declared after the application,
// so on return it is destroyed first.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    LinkContentTypes();
    engine::Application app;
    engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();
    app.AddModule<engine::PhysicsWorld>();
    engine::ContentLoader loader{BD_CONTENT_DIR};
    // Has to come before the Resources::Load calls below, which find tables and templates by their
    // content paths.
    loader.Install();
    const auto* chars = engine::Resources::Load<Zestrun::CharInfoRes>("Arena/Tables/CharInfoRes");
    const auto* guns = engine::Resources::Load<Zestrun::BulletInfoRes>("Arena/Tables/BulletInfoRes");
    // Aborting rather than returning 0 keeps a run without its tables from passing as a success
    // that tested nothing.
    if (!chars || !guns) std::abort();  // the harness itself is broken
    Zestrun::StaticResManager::LoadTableFrom(*chars);
    Zestrun::StaticResManager::LoadTableFrom(*guns);
    // Gives the physics steps a surface: a box 100 wide and deep and 1 thick.
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(100, 1, 100));
    auto* room = engine::GameObject::Create("Room")->AddComponent<Zestrun::LobbyManager>();
    room->m_DummyTemplate = engine::Resources::Load<Zestrun::DummyUnit>("Arena/Templates/Unit");
    room->m_CrystalTemplate = engine::Resources::Load<Zestrun::Crystal>("Arena/Templates/Crystal");
    room->m_HealthPackTemplate = engine::Resources::Load<Zestrun::HealthPack>("Arena/Templates/HealthPack");
    room->m_WeaponChestTemplate = engine::Resources::Load<Zestrun::WeaponChest>("Arena/Templates/WeaponChest");
    // One real template and one null entry, so the room also holds a landmine slot that has no
    // template behind it.
    room->m_LandmineTemplates = {engine::Resources::Load<Zestrun::BaseBullet>("Arena/Templates/LandmineSpike"), nullptr};
    room->PlayerIndex = 7;
    // Starts the room only once its templates and PlayerIndex are set.
    room->GameStart();
    size_t at = 0;
    // The driver and both loops share the cursor `at` by reference. Past the end the reader yields
    // 0, so a message cut short by the input is completed with zeros instead of reading out of
    // bounds.
    arena_input::RoomInputDriver input([&]() -> uint8_t { return at < size ? data[at++] : 0; });
    // At most 200 steps of four messages, so 800 messages bound the time of a long input and the
    // bytes after them go unread. With 3 bytes and a first message that wants 5, the message gets
    // two zeros, the inner loop stops, one frame still runs and is checked, and then the outer
    // loop ends.
    for (int step = 0; at < size && step < 200; ++step) {
        for (int m = 0; m < 4 && at < size; ++m) input.Message(*room);
        engine::Application::StepFrame(0.02);
        // Checked after each frame, so a bad position may stem from any of the up to four messages
        // before it or from the step itself.
        if (!arena_input::RoomInputDriver::UnitsFinite(*room)) std::abort();
    }
    return 0;
}
