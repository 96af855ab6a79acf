/*
 * Builds a working engine around each spawner test and gives the tests their tools. SetUp
 * assembles a temporary content folder from symbolic links, applies the project settings and
 * installs a loader on that folder, so scenes and resources can be loaded only after it has run.
 * Programme and Event author data in memory, Steps advances the frames in which the spawners act
 * on it, and Living, LivingOf and Kill work on the units that result. EventLog turns what a
 * spawner raises into text that tests compare.
 */
#include "tests/campaign/spawn/SpawnFixture.h"

#include <filesystem>
#include <unistd.h>

#include "assets/campaign/DynLoadedAnimation.h"
#include "campaign/battle/Chest.h"
#include "combat/ai/UnitAI.h"
#include "combat/bullets/Bomb.h"
#include "combat/bullets/Bullet.h"
#include "combat/bullets/BulletEmitter.h"
#include "combat/data/BuffInfo.h"
#include "combat/data/SkillInfo.h"
#include "combat/data/WeaponOnHand.h"
#include "combat/parts/BoneNameDefine.h"
#include "combat/player/UnitPlayer.h"
#include "combat/stage/AttackableStaticObject.h"
#include "combat/stage/UnitTrapVictim.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/weapons/BodyWeapon.h"
#include "combat/weapons/TwoGunOnHand.h"
#include "combat/weapons/WeaponOnHand.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/components/AutoDestroy.h"
#include "combat/stats/NPCAttribCPN.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Resources.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/scene/SceneManager.h"

namespace spawn_test {

namespace fs = std::filesystem;

// The subscriptions keep the address of this log, so it must stay in place for as long as the
// spawner can raise events. Watching one spawner twice would record each event twice.
void EventLog::Watch(EnemySpawner* s) {
    // Gives "?" for a unit without NPC stats or definition, so a log line is still written. The
    // handlers capture this local by copy because they run after Watch has returned.
    auto name = [](UnitSpawned* u) {
        auto* stats = u->gameObject()->GetComponent<NPCAttribCPN>();
        return stats && stats->npcInfo ? stats->npcInfo->GetName() : std::string("?");
    };
    s->unitDieEvent.Add([this, name](UnitSpawned* u) { lines.push_back("die " + name(u)); });
    // The flag prints as 1 or 0, as in "last Boss 1".
    s->lastUnitDieEvent.Add(
        [this, name](UnitSpawned* u, bool flag) { lines.push_back("last " + name(u) + " " + std::to_string(flag)); });
    s->bossSpawnEvent.Add([this, name](UnitSpawned* u) { lines.push_back("boss " + name(u)); });
    s->losingUnitDieEvent.Add([this, name](UnitSpawned* u) { lines.push_back("lose " + name(u)); });
    s->chestSpawnEvent.Add([this](ChestSpawned*) { lines.push_back("chest"); });
    s->chestDieEvent.Add([this](ChestSpawned*) { lines.push_back("chestDie"); });
    s->programmeEndEvent.Add([this] { lines.push_back("end"); });
    s->waveNumberChanged.Add(
        [this](int c, int t) { lines.push_back("wave " + std::to_string(c) + "/" + std::to_string(t)); });
    s->primaryTargetDecreaseEvent.Add([this](IAttacked* t) { lines.push_back("targetLost " + t->gameObject()->GetName()); });
    s->primaryTargetEmptyEvent.Add([this] { lines.push_back("targetsEmpty"); });
}

std::vector<std::string> EventLog::With(const std::string& prefix) const {
    std::vector<std::string> out;
    // A search limited to position 0 matches only at the start: "target" finds both "targetLost
    // BaseA" and "targetsEmpty", while "die" does not find "chestDie". An empty prefix returns
    // every line.
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

// The types the fixture scenes and the game's combat templates name: a test
// binary links only the objects it uses, so each is named once here.
void LinkContentTypes() {
    (void)engine::TypeOf<engine::Animation>(), (void)engine::TypeOf<engine::AnimationClip>();
    (void)engine::TypeOf<engine::AudioClip>(), (void)engine::TypeOf<engine::AudioSource>();
    (void)engine::TypeOf<engine::NavMeshSource>(), (void)engine::TypeOf<engine::BoxCollider>();
    (void)engine::TypeOf<engine::CharacterController>(), (void)engine::TypeOf<engine::Rigidbody>();
    (void)engine::TypeOf<engine::SphereCollider>(), (void)engine::TypeOf<engine::ParticleSystem>();
    (void)engine::TypeOf<engine::SkinnedMeshRenderer>(), (void)engine::TypeOf<AutoDestroy>();
    (void)engine::TypeOf<BodyWeapon>(), (void)engine::TypeOf<Bomb>(), (void)engine::TypeOf<BoneNameDefine>();
    (void)engine::TypeOf<BowOnHand>(), (void)engine::TypeOf<BuffInfo>(), (void)engine::TypeOf<Bullet>();
    (void)engine::TypeOf<BulletEmitter>(), (void)engine::TypeOf<CharAttribCPN>(), (void)engine::TypeOf<SkillInfo>();
    (void)engine::TypeOf<SwordOnHand>(), (void)engine::TypeOf<TwoGunOnHand>(), (void)engine::TypeOf<UnitAI>();
    (void)engine::TypeOf<UnitPlayer>(), (void)engine::TypeOf<UnitTrapVictim>(), (void)engine::TypeOf<WeaponOnHand>();
    (void)engine::TypeOf<WeaponOnHandCategory>(), (void)engine::TypeOf<DynLoadedAnimation>(), (void)engine::TypeOf<Chest>();
    (void)engine::TypeOf<AttackableStaticObject>();
}

void SpawnFixture::SetUp() {
    LinkContentTypes();
    // mkdtemp overwrites the X characters in place, so the pattern has to be a writable string,
    // and afterwards it holds the real folder path.
    std::string pattern = (fs::temp_directory_path() / "bd-spawn-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_Content = pattern;
    fs::create_directory_symlink(std::string(BD_SOURCE_DIR) + "/tests/campaign/fixtures/spawn", m_Content + "/scenes");
    fs::create_directory_symlink(std::string(BD_CONTENT_DIR) + "/resources", m_Content + "/resources");
    fs::create_directory_symlink(std::string(BD_CONTENT_DIR) + "/config", m_Content + "/config");
    m_App = std::make_unique<engine::Application>();
    engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();
    m_Loader = std::make_unique<engine::ContentLoader>(m_Content);
    m_Loader->Install();
}

void SpawnFixture::TearDown() {
    // Releases in the reverse order of SetUp: the loader goes while the application still exists,
    // and the folder only once nothing loads from it.
    m_Loader.reset();
    m_App.reset();
    std::error_code ec;
    // remove_all deletes symbolic links without following them, so the linked fixture and game
    // folders keep their contents. The error code overload reports a failure instead of throwing.
    fs::remove_all(m_Content, ec);
}

void SpawnFixture::LoadScene(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    // Only one frame, so a test can still assign a programme to the root before its spawner
    // starts.
    Steps(1);
}

EnemySpawner* SpawnFixture::Root() const {
    engine::GameObject* go = engine::GameObject::Find("EnemySpawnRoot");
    return go ? go->GetComponent<EnemySpawner>() : nullptr;
}

// Reads the definition from the loaded resource, not from a scene object. An unknown name gives
// null, which Event would accept without complaint.
NPCInfo* SpawnFixture::Npc(const std::string& name) const {
    engine::GameObject* npcs = engine::Resources::Load("Combat/NPCs");
    if (!npcs) return nullptr;
    engine::Transform* t = npcs->transform()->Find(name);
    return t ? t->gameObject()->GetComponent<NPCInfo>() : nullptr;
}

EnemySpawnProgramme* SpawnFixture::Programme(const std::string& name, std::vector<EnemySpawnEvent> events,
                                             bool reportToParent) {
    auto* p = engine::GameObject::Create(name)->AddComponent<EnemySpawnProgramme>();
    p->spawnEvents = std::move(events);
    p->reportUnitToParentSpawner = reportToParent;
    return p;
}

// Fields not set here keep their defaults. Tests often append Event(100, nullptr, 0), which places
// no unit but keeps a programme from running out during the test.
EnemySpawnEvent SpawnFixture::Event(float time, NPCInfo* npc, int count, int weight, EnemyDieEventEnum die) const {
    EnemySpawnEvent ev;
    ev.eventSpawnTime = time;
    ev.spawnNPCInfo = npc;
    ev.headCount = count;
    ev.assignEnemyWeight = weight;
    ev.npcDieEventEnum = die;
    return ev;
}

// Looks at root objects only, so a unit parented under another object is not listed. A unit that
// outlives its spawner also drops out, because its bornSpawner then reads as empty.
std::vector<UnitSpawned*> SpawnFixture::Living() const {
    std::vector<UnitSpawned*> out;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (auto* u = root->GetComponent<UnitSpawned>())
            if (u->bornSpawner) out.push_back(u);
    return out;
}

std::vector<UnitSpawned*> SpawnFixture::LivingOf(const std::string& npcName) const {
    std::vector<UnitSpawned*> out;
    for (UnitSpawned* u : Living()) {
        auto* stats = u->gameObject()->GetComponent<NPCAttribCPN>();
        if (stats && stats->npcInfo && stats->npcInfo->GetName() == npcName) out.push_back(u);
    }
    return out;
}

// Kills through the damage call, with no attacker and 1 << 30 = 1073741824 points, which still
// fits an int. A failed assertion leaves only this helper, not the calling test.
void SpawnFixture::Kill(UnitSpawned* u) {
    auto* stats = u->gameObject()->GetComponent<UnitAttribCPN>();
    ASSERT_NE(stats, nullptr);
    stats->sufferDamage(nullptr, 1 << 30);
}

// At the default 0.02 s a frame, Steps(5) advances 0.1 s of game time.
void SpawnFixture::Steps(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) engine::Application::StepFrame(seconds);
}

// Goes one level deep: spawners under a child's own object are left out.
std::vector<EnemySpawnerExtra*> SpawnFixture::Children(EnemySpawner* s) {
    std::vector<EnemySpawnerExtra*> out;
    engine::Transform* t = s->transform();
    for (size_t i = 0; i < t->childCount(); ++i)
        if (auto* c = t->GetChild(i)->gameObject()->GetComponent<EnemySpawnerExtra>()) out.push_back(c);
    return out;
}

}  // namespace spawn_test
