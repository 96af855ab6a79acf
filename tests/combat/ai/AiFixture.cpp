/*
 * Builds the units, walls, mesh and weapon sets that the AI tests share. Walls have to exist
 * before the navigation mesh is built, since a build takes in just what is there at the time. Each
 * AI unit costs one simulation step, so units made earlier have already run by the time a later
 * one is ready.
 */
#include "tests/combat/ai/AiFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/math/LayerMask.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

namespace aitest {

Unit* AiFixture::MakeAi(const AiSpec& spec, bool activeSearch) {
    engine::GameObject* go = engine::GameObject::Create(spec.name);
    // Kept inactive until stats, side and weapon set are assigned, so the components don't start
    // on half-filled fields.
    go->SetActive(false);
    go->transform()->SetPosition(spec.at);
    go->transform()->SetRotation(engine::Quaternion::Euler(0, spec.yaw, 0));
    go->SetLayer(engine::LayerMask::NameToLayer(spec.side == 1 ? "UnitsPlayer" : "UnitsEnemy"));
    auto* cc = go->AddComponent<engine::CharacterController>();
    // Half the height is 1, so the capsule's bottom sits at 0.08, just above the unit's origin.
    cc->SetCenter({0, 1.08f, 0});
    cc->SetHeight(2);
    cc->SetRadius(0.5f);
    go->AddComponent<engine::Rigidbody>()->SetMass(1);
    go->AddComponent<engine::AudioSource>()->m_PlayOnAwake = false;
    auto* stats = go->AddComponent<unittest::TestStats>();
    stats->info = spec.info ? spec.info : m_DefaultInfo;
    stats->base.hpMax = 1000;
    stats->base.mpMax = 100;
    stats->base.phyAtk = 100;
    stats->base.moveSpeed = spec.moveSpeed;
    go->AddComponent<UnitAI>();
    auto* unit = go->AddComponent<Unit>();
    unit->sideId = spec.side;
    unit->meleeWeaponMotion = spec.moves;
    go->SetActive(true);
    Steps(1);
    Ai(unit)->aiPara.activeSearchAttackTarget = activeSearch;
    return unit;
}

engine::GameObject* AiFixture::Wall(const engine::Vector3& at, const engine::Vector3& size) {
    engine::GameObject* go = engine::GameObject::Create("Wall");
    go->transform()->SetPosition(at);
    // The box is centred on its position: a wall 2 high needs y = 1 to stand on the floor.
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
}

void AiFixture::BuildNavMesh() {
    if (!engine::Application::GetModule<engine::NavigationModule>()) m_App->AddModule<engine::NavigationModule>();
    engine::GameObject* go = engine::GameObject::Create("Navigation");
    auto* source = go->AddComponent<engine::NavMeshSource>();
    // Layer 0 holds the walls; the unit layers are left out, so units don't shape the mesh.
    source->m_Layers = engine::LayerMask((1 << 0) | (1 << engine::LayerMask::NameToLayer("IOFloor")));
    // A failed assertion leaves only this function; the calling test runs on.
    ASSERT_TRUE(source->Build());
}

WeaponOnHandCategory* AiFixture::MeleeMoves() {
    auto* motion = Template("Moves")->AddComponent<WeaponOnHandCategory>();
    SkillEvent hit = Hit(0.3f, SkillEventEnum::DAMAGE_SINGLE);
    hit.paraPos = {1, 1, 1.5f};
    motion->normalAttackSeq = {MakeSkill("Jab", {hit}), MakeSkill("Jab2", {hit}), MakeSkill("Jab3", {hit})};
    return motion;
}

}  // namespace aitest
