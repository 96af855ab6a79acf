/*
 * Builds the small world that each unit test runs in and the objects the tests place there.
 * Constructing the fixture starts a new Application with the project settings, then adds an
 * inactive templates root, a floor and a default definition. Models, definitions and skills are
 * made as children of that root, while MakeUnit creates a scene root, fills it while inactive and
 * activates it last. Units without a definition of their own share the default one, so the world
 * must be built before any unit. Pointers taken before a Rebuild belong to the old world and must
 * not be used after it.
 */
#include "UnitFixture.h"

#include "assets/campaign/DynLoadedAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/time/Time.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

BD_REGISTER_TYPE(unittest::TestStats)
BD_REGISTER_TYPE(unittest::TestController)
BD_REGISTER_TYPE(unittest::TestReferer)

namespace unittest {

void TestStats::Reflect(engine::TypeBuilder<TestStats>& type) { type.Base<UnitAttribCPN>(); }
void TestController::Reflect(engine::TypeBuilder<TestController>& type) { type.Base<UnitControllerBase>(); }
void TestReferer::Reflect(engine::TypeBuilder<TestReferer>& type) {
    type.Base<engine::Component>().Implements<IAttackedReferer>();
}

// The work is done here and not in SetUp, so a derived fixture can override SetUp without having
// to call a base version and still finds the world ready.
UnitFixture::UnitFixture() { Rebuild(); }

void UnitFixture::Rebuild() {
    // The old application is destroyed before the next is constructed. Assigning the new one
    // directly would build it while the old one was still alive.
    m_App.reset();
    m_App = std::make_unique<engine::Application>();
    // The settings are applied before anything looks up a layer by name, as the floor does below
    // and MakeUnit does later.
    engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();
    m_App->AddModule<engine::AnimationModule>();
    engine::Time::SetMaximumDeltaTime(10);
    m_Templates = engine::GameObject::Create("Templates");
    m_Templates->SetActive(false);
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("IOFloor"));
    // The box is 1 high and centred at -0.5, so its top lies at height 0, where units are placed
    // by default. It reaches 30 to each side of the origin.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
    // This comes last because it creates its objects through Template, which needs m_Templates.
    m_DefaultInfo = MakeCharInfo("Robot");
}

UnitFixture::~UnitFixture() { m_App.reset(); }

engine::GameObject* UnitFixture::Template(const std::string& name) {
    // A child of the inactive root is not active in the scene and is not one of its root objects.
    // Tests that count roots by name therefore see only spawned copies.
    return engine::GameObject::Create(name, m_Templates->transform());
}

engine::Animation* UnitFixture::MakeModel(const std::string& name,
                                          const std::vector<std::pair<std::string, float>>& clips) {
    engine::GameObject* go = Template(name);
    auto* anim = go->AddComponent<engine::Animation>();
    anim->m_PlayAutomatically = false;
    for (const auto& [clipName, length] : clips) {
        auto clip = std::make_unique<engine::AnimationClip>();
        clip->SetName(clipName);
        clip->m_Length = length;
        // The raw pointers are taken before the move below, because get() returns null once
        // ownership has passed to the asset store.
        anim->m_Clips.emplace_back(clip.get());
        // The first clip in the list becomes the default, which is "Idle" for the models of
        // MakeCharInfo.
        if (!anim->m_Clip) anim->m_Clip = clip.get();
        engine::AssetStore::Adopt(std::move(clip));
    }
    engine::GameObject* ref = engine::GameObject::Create("Reference", go->transform());
    engine::GameObject* hips = engine::GameObject::Create("Hips", ref->transform());
    engine::GameObject::Create("Spine", hips->transform());
    // The right hand hangs directly under "Reference", beside the hips and not below the spine.
    engine::GameObject::Create("RightHand", ref->transform());
    return anim;
}

CharInfo* UnitFixture::MakeCharInfo(const std::string& name, float radius, float height) {
    engine::GameObject* go = Template(name + "Info");
    auto* info = go->AddComponent<CharInfo>();
    info->bodyRadius = radius;
    info->bodyHeight = height;
    // "Attack" has to be among the clips, since MakeSkill uses that name unless told otherwise.
    // The lengths matter to tests that count steps: "Hitted" at 0.4 s lasts 20 steps.
    engine::Animation* model = MakeModel(name + "Model", {{"Idle", 2}, {"Walk", 1}, {"Attack", 0.6f}, {"Hitted", 0.4f},
                                                          {"GetUp", 0.5f}, {"Die", 1}, {"SkillA", 0.8f}});
    auto* ref = go->AddComponent<DynLoadedAnimation>();
    ref->resRef = model;
    info->modelPrefabRef = ref;
    return info;
}

Unit* UnitFixture::MakeUnit(const UnitSpec& spec) {
    engine::GameObject* go = engine::GameObject::Create(spec.name);
    go->SetActive(false);
    go->transform()->SetPosition(spec.at);
    go->transform()->SetRotation(engine::Quaternion::Euler(0, spec.yaw, 0));
    // The condition covers both parts of the or, so the player flag wins over the side. Without
    // it, every side other than 1, including 0, lands on "UnitsEnemy".
    go->SetLayer(engine::LayerMask::NameToLayer(spec.player || spec.side == 1 ? "UnitsPlayer" : "UnitsEnemy"));
    if (spec.player) go->SetTag("Player");
    auto* cc = go->AddComponent<engine::CharacterController>();
    // A capsule 2 high centred at 1.08 has its lowest point 0.08 above the unit's origin, just
    // clear of the floor.
    cc->SetCenter({0, 1.08f, 0});
    cc->SetHeight(2);
    cc->SetRadius(0.5f);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetMass(1);
    go->AddComponent<engine::AudioSource>()->m_PlayOnAwake = false;
    auto* stats = go->AddComponent<TestStats>();
    // The default definition is one shared object, so a test that changes it through one unit
    // changes it for every unit built without its own.
    stats->info = spec.info ? spec.info : m_DefaultInfo;
    // These only fill the source values; recalcBaseAttrib copies them into the attributes the unit
    // works with. They are set while the object is still inactive so that activation finds them in
    // place.
    stats->base.hpMax = spec.hp;
    stats->base.mpMax = 100;
    stats->base.phyAtk = spec.atk;
    stats->base.phyDef = spec.def;
    stats->base.moveSpeed = 100;
    go->AddComponent<TestController>();
    auto* unit = go->AddComponent<Unit>();
    unit->sideId = spec.side;
    go->SetActive(true);
    return unit;
}

SkillInfo* UnitFixture::MakeSkill(const std::string& name, std::vector<SkillEvent> events, int levels,
                                  const std::string& anim) {
    engine::GameObject* go = Template(name);
    auto* skill = go->AddComponent<SkillInfo>();
    skill->animationName = anim;
    skill->events = std::move(events);
    // The count must not be negative: -1 would turn into a huge size in the cast.
    skill->levelInfoArray.resize(static_cast<size_t>(levels));
    return skill;
}

SkillEvent UnitFixture::Event(float time, SkillEventEnum kind) {
    SkillEvent e;
    e.eventTime = time;
    e.skillEventType = kind;
    return e;
}

SkillEvent UnitFixture::Hit(float time, SkillEventEnum kind, DamageType type) {
    SkillEvent e = Event(time, kind);
    e.paraPos = {2, 2, 4};
    e.paraDamageType = type;
    return e;
}

}  // namespace unittest
