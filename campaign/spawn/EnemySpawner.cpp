/*
 * Runs a spawn programme: a start-up routine resolves it, loads its unit definitions and finds its
 * targets, and OnFrame then executes due events one at a time. An event picks the lowest-scored
 * spawn point and creates units, a chest or a child spawner there. Births and deaths are counted
 * here and passed up the parent chain, where they decide when events may run and when the battle's
 * end events are raised. Child spawners share the root's point and target lists, so those lists
 * are changed in place once events run.
 */
#include "campaign/spawn/EnemySpawner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "campaign/battle/Chest.h"
#include "campaign/driver/BattleLogicController.h"
#include "campaign/hud/UIUnitRadarClient.h"
#include "campaign/spawn/ChestSpawned.h"
#include "campaign/spawn/EnemySpawnerExtra.h"
#include "campaign/spawn/UnitSpawned.h"
#include "combat/ai/UnitAI.h"
#include "combat/data/IAttackedStatic.h"
#include "combat/stats/NPCAttribCPN.h"
#include "combat/stats/UnitTeam.h"
#include "combat/unit/Unit.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/Transform.h"
#include "engine/core/random/Random.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"

namespace {
// Gives a spawned object's radar client the driver's radar root and the
// icon template (none keeps the client's own).
void InitRadarClient(engine::GameObject* spawned, const BattleLogicController* driver, UIUnitRadarIcon* icon) {
    if (auto* radar = spawned->GetComponent<UIUnitRadarClient>())
        radar->Init(driver ? driver->m_UnitRadarRoot.Get() : nullptr, icon);
}
}  // namespace

BD_REGISTER_TYPE(EnemySpawner)

void EnemySpawner::Reflect(engine::TypeBuilder<EnemySpawner>& type) {
    type.Base<engine::Component>()
        .Field("spawnerExtraTemplate", &EnemySpawner::spawnerExtraTemplate)
        .Field("npcUnitTemplate", &EnemySpawner::npcUnitTemplate)
        .Field("chestTemplate", &EnemySpawner::chestTemplate)
        .Field("battleLogicController", &EnemySpawner::battleLogicController)
        .Field("mapFeatures", &EnemySpawner::mapFeatures)
        .Field("isSceneSpawner", &EnemySpawner::isSceneSpawner)
        .Field("spawnProgramme", &EnemySpawner::spawnProgramme)
        .Method("onPrimaryTargetEmpty", &EnemySpawner::onPrimaryTargetEmpty);
    type.Settle([](EnemySpawner& s) { CheckUnitTemplate(s); });
}

void EnemySpawner::CheckUnitTemplate(const EnemySpawner& s) {
    // Its own template, else its child template's (the root's templates
    // usually live on the child-spawner template).
    const EnemySpawnerExtra* t = s.spawnerExtraTemplate.Get();
    if (!s.npcUnitTemplate && !(t && t->npcUnitTemplate))
        throw ArgumentException("npcUnitTemplate: an enemy spawner needs a unit template (its own or its "
                                        "spawnerExtraTemplate's)");
}

// --- creation and start-up ------------------------------------------------------------

void EnemySpawner::OnCreated() {
    // The lists exist from creation on, so code that dereferences them works before start-up has
    // finished. A child spawner has these replaced by its parent's lists.
    spawnPointCollection = std::make_shared<SpawnPointList>();
    for (EnemySpawnPoint* p : gameObject()->GetComponentsInChildren<EnemySpawnPoint>())
        spawnPointCollection->emplace_back(p);
    // Both names refer to one list, so a change made through either is seen through both.
    spawnPointReadCollection = spawnPointCollection;
    if (EnemySpawnerExtra* t = spawnerExtraTemplate.Get()) {
        // Taken over only where the child template has one, so a root's own
        // template is never replaced by none.
        if (t->npcUnitTemplate) npcUnitTemplate = t->npcUnitTemplate;
        if (t->chestTemplate) chestTemplate = t->chestTemplate;
    }
    primaryTargets = std::make_shared<TargetList>();
    primaryTargetObjects = std::make_shared<TargetObjectList>();
    spawnTimer = 0;
    programmeStep = 0;
    livingHeadCount = livingEnemyWeight = 0;
    treeHeadCount = treeEnemyWeight = 0;
    treeChestCount = 0;
}

void EnemySpawner::OnStarted() { StartRoutine(startupRoutine()); }

namespace {

// The resource rule of the start-up for one NPC definition, up to its
// load: a load in progress is logged (and, unless `goOnWhenInProgress`,
// left alone), a finished one takes one more reference. True when the
// definition has no load yet and its loading routine must run.
bool NeedsLoad(NPCInfo* info, bool goOnWhenInProgress) {
    // The two callers differ here: a definition used by events is skipped while another load runs,
    // whereas the chest's goes on to the finished test and, if not finished, gets a loading
    // routine as well.
    if (info->isLoadResInProgress()) {
        engine::Log::Error("dynload npcInfo " + std::to_string(info->charInfoId) + " but in progress");
        if (!goOnWhenInProgress) return false;
    }
    // A finished load that failed is not tried again and takes no reference.
    if (info->isLoadResFinish()) {
        if (info->isLoadResSuccess()) info->addLoadResRefCount();
        return false;
    }
    return true;
}

// Runs a definition's loading routine to its end and logs a failure. The
// definition is held by reference, since its load may span frames.
engine::Routine LoadNpc(engine::Ref<NPCInfo> ref) {
    // The id is copied before the wait because the definition may be gone when the routine
    // resumes, and the error text still needs it.
    const std::string id = std::to_string(ref->charInfoId);
    co_yield ref->loadRes();
    // A definition destroyed during the load is reported as a failed one.
    if (!ref || !ref->isLoadResSuccess()) engine::Log::Error("dynload npcInfo " + id + " but failed");
}

}  // namespace

engine::Routine EnemySpawner::startupRoutine() {
    spawnTimer = 0;
    programmeStep = 0;
    battleLogicController = BattleLogicController::findInstance();
    // A child spawner is done at once: executeSpawnEvent gives it its programme, map features,
    // points and targets, so it has nothing to look up or load.
    if (!isSceneSpawner) {
        startupFinish = true;
        co_return;
    }
    // Only the marker objects are switched off. The references stay in the list, and scoring and
    // placement go on using their transforms.
    for (const engine::Ref<EnemySpawnPoint>& p : *spawnPointCollection)
        if (EnemySpawnPoint* point = p.Get()) point->gameObject()->SetActive(false);

    // The stage's programme object, loading its wave scene when it is not here.
    Inventory* inv = Inventory::mainInstance();
    StageInfo* stage = inv ? inv->battleStageInfo.Get() : nullptr;
    if (stage && !stage->spawnProgrammeGameObjectName.empty()) {
        // Copied: the routine waits a frame, and nothing it holds may dangle.
        const std::string objectName = stage->spawnProgrammeGameObjectName;
        const std::string waveScene = stage->battleWaveName;
        const int32_t stageId = stage->stageId;
        // The scene already present is searched first, so the wave scene is loaded only if the
        // programme object is not there.
        engine::GameObject* go = engine::GameObject::Find(objectName);
        bool waveMissing = false;
        if (!go && !waveScene.empty()) {
            const engine::ContentLoader* content = engine::ContentLoader::Installed();
            // The error_code form does not throw, so a failed file query counts as a missing wave
            // scene. Without an installed content loader this test is skipped and the load is
            // attempted.
            std::error_code ec;
            if (content && !std::filesystem::is_regular_file(content->ScenePath(waveScene), ec)) {
                waveMissing = true;
            } else {
                engine::SceneManager::LoadScene(waveScene, engine::LoadSceneMode::Additive);
                // The load is additive, so the current scene stays. The name is searched again a
                // frame later, when the stage pointer is no longer used and only the copied
                // strings are.
                co_yield engine::WaitNextFrame{};
                go = engine::GameObject::Find(objectName);
            }
        }
        // A failed lookup leaves spawnProgramme as it was, so a programme set on the spawner
        // beforehand still runs. The warning states which of the two outcomes applies.
        EnemySpawnProgramme* found = go ? go->GetComponent<EnemySpawnProgramme>() : nullptr;
        if (found) {
            spawnProgramme = found;
        } else {
            std::string why = !go ? "no object \"" + objectName + "\"" : "\"" + objectName + "\" has no EnemySpawnProgramme";
            if (waveMissing) why += " and no wave scene \"" + waveScene + "\"";
            engine::Log::Warning(DescribeForLog() + ": " + why + " for stage " + std::to_string(stageId) +
                                 (spawnProgramme ? "; running the preset programme" : "; the spawner stays idle"));
        }
    }
    EnemySpawnProgramme* prog = spawnProgramme.Get();
    // Having no programme still counts as a finished start-up: OnFrame then only advances the
    // timer, as isProgrammeEnd is true without one.
    if (!prog) {
        startupFinish = true;
        co_return;
    }
    // Inactive names are applied second, so a feature named in both lists ends up hidden.
    for (const std::string& name : prog->initActiveMapFeatureNames) MapFeaturesSetActive(name, true);
    for (const std::string& name : prog->initInactiveMapFeatureNames) MapFeaturesSetActive(name, false);

    // Definitions are loaded now so that no event waits on a resource load.
    // The list is gathered first: loads span frames, and only references
    // are kept across them.
    std::vector<engine::Ref<NPCInfo>> definitions;
    bool anyChest = false;
    // The search covers the programme's object and those below it, so nested programmes placed
    // there have their units loaded too.
    for (EnemySpawnProgramme* p : prog->gameObject()->GetComponentsInChildren<EnemySpawnProgramme>(true)) {
        for (const EnemySpawnEvent& ev : p->spawnEvents) {
            anyChest = anyChest || ev.spawnChest;
            // Repeats are kept on purpose of the reference count: a definition named by three
            // events is listed three times, and once its first load has succeeded the other two
            // entries add one reference each.
            for (NPCInfo* info : {ev.spawnNPCInfo.Get(), ev.spawnNPCInfo2.Get()})
                if (info) definitions.emplace_back(info);
        }
    }
    engine::Ref<NPCInfo> chestDefinition;
    // The chest template's own definition is loaded only if at least one gathered event places a
    // chest.
    if (anyChest)
        if (engine::GameObject* chest = chestTemplate.Get())
            if (auto* stats = chest->GetComponent<NPCAttribCPN>()) chestDefinition = stats->npcInfo;
    // Loads run one after another, since each is waited for before the next entry is tested. A
    // repeated definition is thus already finished when its second entry comes up.
    for (const engine::Ref<NPCInfo>& info : definitions)
        if (info && NeedsLoad(info.Get(), false)) co_yield LoadNpc(info);
    if (chestDefinition && NeedsLoad(chestDefinition.Get(), true)) co_yield LoadNpc(chestDefinition);

    // Fetched again because the loads above may span frames, in which the programme object can be
    // destroyed. The old pointer must not be used past them.
    prog = spawnProgramme.Get();
    if (!prog) {
        startupFinish = true;
        co_return;
    }
    totalWave = 0;
    // The total is the highest wave number, not the number of events: events marked 1, 0, 2, 2
    // give 2. Only this programme's events count, not those of nested ones.
    for (const EnemySpawnEvent& ev : prog->spawnEvents) totalWave = std::max(totalWave, ev.waveNumber);

    // Replacing the lists is possible here because OnFrame runs no event before startupFinish, so
    // no child spawner made by an event shares the old ones yet.
    primaryTargets = std::make_shared<TargetList>();
    primaryTargetObjects = std::make_shared<TargetObjectList>();
    if (!prog->primaryTargetNames.empty()) {
        co_yield engine::WaitNextFrame{};
        registerPrimaryTargets();
    }
    // Announces the first wave before any event has run. Setting startupFinish comes last, as it
    // is what lets OnFrame begin.
    waveNumberChanged.Invoke(1, totalWave);
    startupFinish = true;
}

// Matches authored name pairs against the scene: feature by name, then the target behind each
// enabled collider by its object's name. Several features or colliders may match, and a target
// reached through two colliders is listed twice.
void EnemySpawner::registerPrimaryTargets() {
    const EnemySpawnProgramme* prog = spawnProgramme.Get();
    if (!prog) return;
    for (const EnemySpawnProgramme::SceneObjectName& n : prog->primaryTargetNames)
        for (const engine::Ref<engine::GameObject>& f : mapFeatures) {
            engine::GameObject* feature = f.Get();
            if (!feature || feature->GetName() != n.mapFeatureName) continue;
            for (engine::Collider* c : feature->GetComponentsInChildren<engine::Collider>()) {
                if (!c->enabled()) continue;
                IAttacked* target = IAttackedStatic::getIAttacked(c);
                if (!target || !target->gameObject() || target->gameObject()->GetName() != n.objectName) continue;
                // The three entries belong together: the referer entry ties the target to this
                // spawner, and the two lists must keep the same length and order, because
                // liveTarget pairs them by index.
                target->RefererList().push_back(this);
                primaryTargets->push_back(target);
                primaryTargetObjects->emplace_back(target->gameObject());
            }
        }
}

void EnemySpawner::OnDestroyed() {
    // A child shares the root's target lists: only the spawner that made
    // them (the one that registered as their referer) takes them down.
    if (isSceneSpawner && primaryTargets) {
        for (size_t i = 0; i < primaryTargets->size(); ++i) {
            // A target whose object is gone is passed over, as its stored pointer may no longer be
            // followed.
            IAttacked* t = liveTarget(i);
            if (!t) continue;
            std::vector<IAttackedReferer*>& refs = t->RefererList();
            // Removes every entry of this spawner at once, so a target listed twice is fully
            // released on the first visit.
            refs.erase(std::remove(refs.begin(), refs.end(), static_cast<IAttackedReferer*>(this)), refs.end());
        }
        // Emptied in place, so child spawners that share the lists see no targets either.
        primaryTargets->clear();
        primaryTargetObjects->clear();
    }
    // Units of this spawner's teams outlive it: they leave the teams first.
    for (const std::unique_ptr<UnitTeam>& team : m_Teams) {
        // A unit that has since joined another team keeps it; only those still pointing at the
        // team about to be freed are reset.
        for (Unit* u : team->units)
            if (u->Team() == team.get()) u->SetTeam(nullptr);
        team->units.clear();
    }
}

// --- per frame -------------------------------------------------------------------------

void EnemySpawner::OnFrame() {
    engine::StepProfile::Scope profile(engine::StepProfile::Campaign);
    // Holds back both events and the timer until the start-up routine has set up the programme and
    // the targets.
    if (!startupFinish) return;
    if (!isProgrammeEnd()) {
        // The programme object stays valid for this call even if a handler destroys it.
        const EnemySpawnProgramme* prog = spawnProgramme.Get();
        const EnemySpawnEvent& ev = prog->spawnEvents[static_cast<size_t>(programmeStep)];
        // At most one event runs per frame. Two events both due at 10 s run on successive frames,
        // in array order.
        if (spawnTimer >= ev.eventSpawnTime) {
            // Because the return skips the time step, a 5 s block also delays the later events by
            // 5 s.
            if (!canExecuteSpawnEvent(ev)) return;  // a blocked event freezes the timer
            executeSpawnEvent(ev);
            ++programmeStep;
            // Time is added before the end is handled, so a looping programme's restart leaves the
            // timer at exactly 0 and not one frame ahead.
            spawnTimer += engine::Time::deltaTime();
            if (isProgrammeEnd()) onProgrammeEnd();
            return;
        }
    }
    spawnTimer += engine::Time::deltaTime();
}

bool EnemySpawner::isProgrammeEnd() const {
    const EnemySpawnProgramme* prog = spawnProgramme.Get();
    // A missing programme and one without events both count as ended, so a spawner with either can
    // still report its last unit's death.
    return !prog || programmeStep >= static_cast<int32_t>(prog->spawnEvents.size());
}

// Both limits must hold after the spawn, and reaching one exactly is allowed: with a limit of 16
// and 13 alive, an event of 3 runs, but with 14 alive it waits. Living units of children count
// here too when their programmes report to the parent.
bool EnemySpawner::canExecuteSpawnEvent(const EnemySpawnEvent& ev) const {
    const EnemySpawnProgramme* prog = spawnProgramme.Get();
    // The sums are 64-bit, so large authored counts and weights do not wrap around and slip under
    // the limit.
    const int64_t mostHead = prog ? ev.MostHead(*prog) : (ev.mostHeadCount ? ev.mostHeadCount : 16);
    const int64_t mostWeight = prog ? ev.MostWeight(*prog) : (ev.mostEnemyWeight ? ev.mostEnemyWeight : 160);
    return livingHeadCount + ev.HeadSum() <= mostHead && livingEnemyWeight + ev.WeightSum() <= mostWeight;
}

// Without a controlled unit the spawn box is centred on the world origin.
engine::Vector3 EnemySpawner::spawnCentre() const {
    if (Unit* u = controlUnit()) return u->transform()->position();
    return engine::Vector3(0, 0, 0);
}

Unit* EnemySpawner::controlUnit() const {
    const BattleLogicController* driver = battleLogicController.Get();
    return driver ? driver->m_ControlUnit.Get() : nullptr;
}

void EnemySpawner::executeSpawnEvent(const EnemySpawnEvent& ev) {
    const int headTotal = ev.headCount + ev.headCount2;
    // Such an event has nothing to create, so it ends before its wave is announced or a point is
    // heated. OnFrame still moves on to the next step.
    if (headTotal <= 0 && !ev.spawnChest && !ev.extraProgramme) return;

    const engine::Vector3 centre = spawnCentre();
    float yaw = 0;
    // Only the camera's turn about the vertical axis is used, so the box stays level however far
    // the camera tilts. Without a camera it is aligned with the world axes.
    if (engine::Camera* cam = engine::Camera::main()) yaw = cam->transform()->eulerAngles().y;
    const engine::Matrix4x4 box = SpawnBoxFrame(centre, yaw);

    // Sent before a point is chosen, so the wave display advances even if no spawn point exists.
    // Child spawners stay silent, as their wave numbers belong to another programme.
    if (isSceneSpawner && ev.waveNumber != 0) waveNumberChanged.Invoke(ev.waveNumber, totalWave);

    const int chosen = chooseSpawnPoint(box, ev.preferSpawnHotRate);
    if (chosen < 0) return;  // no spawn point: the event is spent without spawning
    engine::Ref<EnemySpawnPoint> point = (*spawnPointCollection)[static_cast<size_t>(chosen)];
    {
        EnemySpawnPoint* p = point.Get();
        // Reading first cools the stored heat to the present, then the use is added. A point
        // heated to 2 a tenth of a second ago reads 1, and a group of two or more units raises it
        // to 3.
        p->SetSpawnHotRate(p->SpawnHotRate() + (headTotal < 2 ? 1.0f : 2.0f));
    }

    engine::Ref<EnemySpawnerExtra> child;
    // Logged once per spawner, since a looping programme would otherwise repeat the message on
    // every pass. The event's own units and chest are still spawned.
    if (ev.extraProgramme && !spawnerExtraTemplate && !m_NoChildTemplateLogged) {
        m_NoChildTemplateLogged = true;
        engine::Log::Error(DescribeForLog() + ": an event of \"" + ev.extraProgramme->GetName() +
                           "\" runs a child programme, but the spawner has no spawnerExtraTemplate; its events are skipped");
    }
    if (ev.extraProgramme && spawnerExtraTemplate) {
        EnemySpawnerExtra* copy = engine::Instantiate(spawnerExtraTemplate.Get(), transform());
        if (copy) {
            // Keeps the copy from running the root's work: looking up the stage programme,
            // announcing waves and taking down the shared target lists when destroyed.
            copy->isSceneSpawner = false;
            copy->spawnProgramme = ev.extraProgramme;
            copy->gameObject()->SetActive(true);
            copy->SetEnabled(true);
            // Set after its creation step, which makes lists of its own.
            copy->parentSpawner = this;
            // The pointers are shared, not the contents copied, so when the root switches its
            // point group or loses a target the child sees it at once.
            copy->spawnPointCollection = spawnPointCollection;
            copy->spawnPointReadCollection = spawnPointReadCollection;
            copy->mapFeatures = mapFeatures;
            copy->primaryTargets = primaryTargets;
            copy->primaryTargetObjects = primaryTargetObjects;
            child = copy;
        }
    }

    UnitTeam* team = nullptr;
    // A single unit gets no team. The spawner owns teams through unique_ptr, so the raw pointer
    // handed to units stays valid when m_Teams grows, until OnDestroyed detaches them.
    if (headTotal >= 2) {
        m_Teams.push_back(std::make_unique<UnitTeam>());
        team = m_Teams.back().get();
    }

    IAttacked* commandTarget = nullptr;
    if (!primaryTargets->empty()) {
        const engine::Vector3 at = point->transform()->position();
        float best = 0;
        for (size_t i = 0; i < primaryTargets->size(); ++i) {
            IAttacked* t = liveTarget(i);
            if (!t) continue;
            const engine::Vector3 d = t->transform()->position() - at;
            // Distance is measured on the ground plane and left squared, which is enough for
            // comparing: an offset of (3, 10, 4) counts as 25. On a tie the earlier target stays.
            const float sq = d.x * d.x + d.z * d.z;
            if (!commandTarget || sq < best) {
                commandTarget = t;
                best = sq;
            }
        }
    }

    const NPCInfo* info1 = ev.spawnNPCInfo.Get();
    const NPCInfo* info2 = ev.spawnNPCInfo2.Get();
    // True when the first kind is a boss and the second is not. The second kind then gets NONE, so
    // only the boss's death carries the event's meaning; with two boss kinds both keep it.
    const bool escorts = info1 && info1->isBossType() && !(info2 && info2->isBossType());
    struct Kind {
        NPCInfo* info;
        int count;
        int weight;
        EnemyDieEventEnum die;
    };
    const Kind kinds[2] = {
        {ev.spawnNPCInfo.Get(), ev.headCount, ev.assignEnemyWeight, ev.npcDieEventEnum},
        {ev.spawnNPCInfo2.Get(), ev.headCount2, ev.assignEnemyWeight2, escorts ? EnemyDieEventEnum::NONE : ev.npcDieEventEnum},
    };
    Unit* tmpl = npcUnitTemplate.Get();
    for (const Kind& k : kinds) {
        // Without a unit template neither kind is spawned, but a chest can still be placed
        // afterwards.
        for (int i = 0; i < k.count && tmpl; ++i) {
            // Looked up anew for each unit, because boss handlers and component code may run
            // between spawns and destroy the marker. If it is gone, the rest of the event is
            // dropped, including its chest.
            EnemySpawnPoint* p = point.Get();
            if (!p) return;
            const engine::Vector3 pos = p->RandomPos();
            const engine::Vector3 away = pos - centre;
            // Turns the unit to face away from the centre. The angle is measured from +z towards
            // +x and converted from radians: an offset of (1, 0, 0) gives 90 degrees.
            const float heading = std::atan2(away.x, away.z) * 57.29577951308232f;
            Unit* unit = engine::Instantiate(tmpl, pos, engine::Quaternion::Euler(0, heading, 0));
            if (!unit) continue;
            if (auto* stats = unit->gameObject()->GetComponent<NPCAttribCPN>()) stats->npcInfo = k.info;
            // A record already on the template is reused, so a unit does not end up with two.
            UnitSpawned* record = unit->gameObject()->GetComponent<UnitSpawned>();
            if (!record) record = unit->gameObject()->AddComponent<UnitSpawned>();
            if (!record) continue;
            // Binds the unit to this spawner with its weight and die meaning, the values that
            // addUnitBorn and onUnitDie read back from the record. They must not change in
            // between, or the counts would not return to zero.
            record->init(this, k.weight, k.die);
            if (team) {
                unit->SetTeam(team);
                team->Add(unit);
            }
            if (commandTarget)
                if (auto* ai = unit->gameObject()->GetComponent<UnitAI>())
                    ai->setBackgroundCommand(CommandEnum::NORMAL_ATTACK, commandTarget);
            // Each unit of the event is given the same child spawner, if one was made.
            if (EnemySpawnerExtra* c = child.Get()) record->setExtraSpawner(c);
            // Raised after the record, team and target are set, so handlers receive a boss that is
            // already bound to its spawner.
            if (k.info && k.info->isBossType()) bossSpawnEvent.Invoke(record);
            InitRadarClient(unit->gameObject(), battleLogicController.Get(),
                            k.info ? k.info->radarObjectPrefab.Get() : nullptr);
        }
    }

    if (ev.spawnChest) spawnChest(ev, point.Get());
}

// Tries to place one chest at the event's point without overlapping another. Each early return
// gives up on the chest alone; the event still counts as executed and is not tried again.
void EnemySpawner::spawnChest(const EnemySpawnEvent& ev, EnemySpawnPoint* point) {
    engine::GameObject* tmpl = chestTemplate.Get();
    if (!tmpl || !point) return;
    if (Inventory* inv = Inventory::mainInstance()) {
        const StageType type = inv->battleStageType();
        if (type == StageType::CharacterDemonstration || type == StageType::FriendChallenge) return;
    }
    const auto* boxCollider = tmpl->GetComponent<engine::BoxCollider>();
    // Sized from the box's full diagonal so the sphere covers it at any turn: a 1 x 1 x 1 box has
    // a diagonal of 1.73 and gets a radius of 1.23, above the 0.87 from its centre to a corner.
    const float radius = boxCollider ? boxCollider->size().magnitude() * 0.71f : 0;
    const int chestLayer = engine::LayerMask::NameToLayer("Chests");
    // An unknown layer name yields a negative index, which must not be used as a shift count, so
    // the mask is then left empty.
    const int32_t mask = chestLayer >= 0 ? (1 << chestLayer) : 0;
    engine::Vector3 pos;
    bool placed = false;
    // Up to four random positions are tested. Without a box collider there is no size to test, so
    // the first one is taken.
    for (int attempt = 0; attempt < 4 && !placed; ++attempt) {
        pos = point->RandomPos();
        placed = !boxCollider || !engine::Physics::CheckSphere(pos, radius, mask);
    }
    if (!placed) return;
    engine::GameObject* copy =
        engine::Instantiate(tmpl, pos, engine::Quaternion::Euler(0, engine::Random::value() * 360.0f, 0));
    if (!copy) return;
    if (auto* chest = copy->GetComponent<Chest>()) chest->init(ev.spawnChestInfo.Get());
    ChestSpawned* record = copy->GetComponent<ChestSpawned>();
    if (!record) record = copy->AddComponent<ChestSpawned>();
    if (!record) return;
    // This call also raises treeChestCount here and in each parent spawner, so it must run once
    // per chest.
    record->init(this);
    InitRadarClient(copy, battleLogicController.Get(), nullptr);
    if (ev.spawnChestInfo)
        if (auto* unit = copy->GetComponent<Unit>()) {
            // An event with its own drop table overrides what the template's unit carries. Without
            // one the template's settings stay.
            unit->SetDropList(ev.spawnChestInfo.Get());
            unit->chestPrefab = nullptr;
        }
    chestSpawnEvent.Invoke(record);
}

// --- spawn-point score -------------------------------------------------------------------

engine::Matrix4x4 EnemySpawner::SpawnBoxFrame(const engine::Vector3& centre, float yaw) {
    // One unit in box space equals SPAWN_POINT_DIST_X or SPAWN_POINT_DIST_Z in the world, so the
    // inverse matrix turns a world position into multiples of those distances along the turned
    // axes.
    return engine::Matrix4x4::TRS(centre, engine::Quaternion::Euler(0, yaw, 0),
                                  engine::Vector3(SPAWN_POINT_DIST_X, 1, SPAWN_POINT_DIST_Z));
}

// Favours points just outside the box, in box units. Between 1 and 2 on the farther axis the cost
// is 0, and beyond 2 it grows slowly: (3, 0, 0) costs 1. Inside, it is steep: the centre costs 10
// * 10 + 10 * 10 = 200 and the corner (1, 0, 1) costs 2 * 2 + 2 * 2 = 8.
float EnemySpawner::SpawnPointDistanceCost(const engine::Vector3& p) {
    const float ax = std::fabs(p.x) - 1;
    const float az = std::fabs(p.z) - 1;
    float dx, dz;
    if (ax > 0 || az > 0) {
        dx = std::max(ax - 1, 0.0f);
        dz = std::max(az - 1, 0.0f);
    } else {
        dx = 2 - 8 * ax;
        dz = 2 - 8 * az;
    }
    return dx * dx + dz * dz;
}

float EnemySpawner::SpawnPointScore(const engine::Matrix4x4& inverseBox, const engine::Vector3& position, float heat,
                                    float preferSpawnHotRate, float r) {
    // Heat counts by its distance from the preferred value in either direction: with 0 preferred,
    // a heat of 2 adds 6. The lowest score is the best, and r adds random variety between similar
    // points.
    const float h = heat - preferSpawnHotRate;
    return r + SpawnPointDistanceCost(inverseBox.MultiplyPoint3x4(position)) + 1.5f * h * h;
}

// Returns the index of the live point with the lowest score, or -1 if none is left. It computes
// the same sum as SpawnPointScore but from local positions, so the two formulas must be changed
// together.
int EnemySpawner::chooseSpawnPoint(const engine::Matrix4x4& boxFrame, float preferSpawnHotRate) {
    const engine::Matrix4x4 inverse = boxFrame.inverse();
    // Read once so all points are cooled to the same moment.
    const float now = engine::Time::time();
    // Points share their parent (the spawner or a group root): its
    // placement is folded into the box mapping once per parent, so each
    // point maps its local position in one step instead of walking up.
    const engine::Transform* lastParent = nullptr;
    engine::Matrix4x4 toBox = inverse;
    int best = -1;
    float bestScore = 0;
    const SpawnPointList& points = *spawnPointCollection;
    for (size_t i = 0; i < points.size(); ++i) {
        EnemySpawnPoint* p = points[i].Get();
        if (!p) continue;
        const engine::Transform* t = p->transform();
        const engine::Transform* parent = t->parent();
        // The first live point always sets the mapping, since lastParent starts out null. After
        // that it is rebuilt only when the parent changes, so points listed group by group cost
        // one matrix product per group.
        if (best < 0 || parent != lastParent) {
            toBox = parent ? inverse * parent->localToWorldMatrix() : inverse;
            lastParent = parent;
        }
        const float h = p->SpawnHotRateAt(now) - preferSpawnHotRate;
        const float score = engine::Random::value() + SpawnPointDistanceCost(toBox.MultiplyPoint3x4(t->localPosition())) +
                            1.5f * h * h;
        // A strict comparison keeps the earlier point on a tie, and the test for -1 lets the first
        // live point win whatever its score.
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

// --- counting ------------------------------------------------------------------------------

bool EnemySpawner::reportsToParent() const {
    const EnemySpawnProgramme* prog = spawnProgramme.Get();
    // A spawner without a programme keeps its living units to itself.
    return prog && prog->reportUnitToParentSpawner;
}

// Walks from this spawner to the root. The tree counts rise at every level, while the living
// counts rise only as far as each programme on the way reports upwards. Once one does not, the
// levels above it count the unit in the tree only.
void EnemySpawner::addUnitBorn(UnitSpawned* unit, bool addToLiving) {
    const int32_t bits = DieEventBits(unit->npcDieEventEnum);
    for (EnemySpawner* s = this; s; s = s->parentSpawner.Get()) {
        if (addToLiving) {
            ++s->livingHeadCount;
            s->livingEnemyWeight += unit->assignEnemyWeight;
            // Tests the VICTORY and member bits together: 1, 2 and 6 all raise the group count,
            // while 16 and 32 alone do not.
            if ((bits & 3) != 0) ++s->livingVictoryGroupCount;
            // Both bits of 6 must be set, so a plain member (2) does not mark the group as
            // complete.
            if ((bits & 6) == 6) s->victoryGroupMemberFinalAppear = true;
        }
        ++s->treeHeadCount;
        s->treeEnemyWeight += unit->assignEnemyWeight;
        addToLiving = addToLiving && s->reportsToParent();
    }
}

void EnemySpawner::addChestBorn(ChestSpawned* chest, bool addToLiving) {
    (void)chest;
    (void)addToLiving;  // chests count in the tree only
    for (EnemySpawner* s = this; s; s = s->parentSpawner.Get()) ++s->treeChestCount;
}

// Undoes addUnitBorn level by level and then decides which events the death raises. It calls
// itself on the parent first, so the root's handlers run before those of the child that spawned
// the unit.
void EnemySpawner::onUnitDie(UnitSpawned* unit, bool subtractLiving) {
    const EnemyDieEventEnum die = unit->npcDieEventEnum;
    const int32_t bits = DieEventBits(die);
    --treeHeadCount;
    treeEnemyWeight -= unit->assignEnemyWeight;
    // Must follow the same rule as addToLiving at birth, or a level would lose a living unit it
    // never counted.
    if (subtractLiving) {
        --livingHeadCount;
        livingEnemyWeight -= unit->assignEnemyWeight;
        // Only the member values lower the group count: a VICTORY unit raised
        // it at birth and its death wins on its own.
        if (die == EnemyDieEventEnum::VICTORY_GROUP_MEMBER || die == EnemyDieEventEnum::VICTORY_GROUP_MEMBER_FINAL)
            --livingVictoryGroupCount;
    }
    if (EnemySpawner* parent = parentSpawner.Get()) parent->onUnitDie(unit, subtractLiving && reportsToParent());
    unitDieEvent.Invoke(unit);
    // Moves the step past the last event, which stops further spawning. The parent call above does
    // the same at every level up. programmeEndEvent is not raised on this path, and a looping
    // programme does not restart.
    if ((bits & DieEventBits(EnemyDieEventEnum::PROGRAMME_END)) != 0)
        if (const EnemySpawnProgramme* prog = spawnProgramme.Get())
            programmeStep = static_cast<int32_t>(prog->spawnEvents.size());
    // Evaluated after the step may have moved, so a PROGRAMME_END death that also empties the
    // field counts as the last unit's.
    const bool lastUnitDieFlag = livingHeadCount <= 0 && isProgrammeEnd();
    // A group wins only once its final member has been born and no member is left. With members 2,
    // 2 and 6, killing the first two before the third appears brings the count to 0 but does not
    // win yet.
    const bool victory = (bits & DieEventBits(EnemyDieEventEnum::VICTORY)) != 0 ||
                         ((bits & 3) != 0 && victoryGroupMemberFinalAppear && livingVictoryGroupCount <= 0);
    if (lastUnitDieFlag || victory) {
        // The flag tells handlers whether the field was cleared or a victory condition met first.
        // The return means a unit that also carries LOSE does not raise the losing event on the
        // same death.
        lastUnitDieEvent.Invoke(unit, lastUnitDieFlag);
        return;
    }
    if ((bits & DieEventBits(EnemyDieEventEnum::LOSE)) != 0) losingUnitDieEvent.Invoke(unit);
}

void EnemySpawner::onChestDie(ChestSpawned* chest, bool subtractLiving) {
    --treeChestCount;
    // The parent's count and handlers come first, as for units. The living flag is only handed on,
    // because chests have no living count.
    if (EnemySpawner* parent = parentSpawner.Get()) parent->onChestDie(chest, subtractLiving && reportsToParent());
    chestDieEvent.Invoke(chest);
}

void EnemySpawner::onProgrammeEnd() {
    programmeEndEvent.Invoke();
    // The programme is read after the event because a handler may have replaced or destroyed it.
    if (const EnemySpawnProgramme* prog = spawnProgramme.Get())
        if (prog->looping) restart();
}

void EnemySpawner::restart() {
    // Living counts and victory-group state are kept, so units left from the last pass still hold
    // back the first event when the limits are reached.
    spawnTimer = 0;
    programmeStep = 0;
}

// --- primary targets and map features ------------------------------------------------------

void EnemySpawner::replaceTarget(IAttacked* oldTarget, IAttacked* newTarget) {
    TargetList& targets = *primaryTargets;
    auto it = std::find(targets.begin(), targets.end(), oldTarget);
    if (it != targets.end()) {
        // One entry per listing: a target listed twice keeps the spawner as
        // its referer for the entry that stays.
        std::vector<IAttackedReferer*>& refs = oldTarget->RefererList();
        auto ref = std::find(refs.begin(), refs.end(), static_cast<IAttackedReferer*>(this));
        if (ref != refs.end()) refs.erase(ref);
        *it = newTarget;
    } else {
        targets.push_back(newTarget);
    }
    if (!newTarget) return;
    // Registers the spawner with the new target for both outcomes above, replaced or appended.
    newTarget->RefererList().push_back(this);
    TargetObjectList& objects = *primaryTargetObjects;
    engine::GameObject* oldObject = oldTarget ? oldTarget->gameObject() : nullptr;
    // The test for oldObject keeps a missing old object from matching an emptied reference. If no
    // entry matches, the new object is appended.
    auto ot = std::find_if(objects.begin(), objects.end(),
                           [&](const engine::Ref<engine::GameObject>& r) { return oldObject && r.Get() == oldObject; });
    if (ot != objects.end())
        *ot = newTarget->gameObject();
    else
        objects.emplace_back(newTarget->gameObject());
}

void EnemySpawner::onTargetLost(IAttacked* lostTarget) {
    TargetList& targets = *primaryTargets;
    auto it = std::find(targets.begin(), targets.end(), lostTarget);
    // A notice for a target not in the list, such as one already removed, ends here without
    // raising events.
    if (it == targets.end()) return;
    targets.erase(it);
    TargetObjectList& objects = *primaryTargetObjects;
    engine::GameObject* lostObject = lostTarget->gameObject();
    auto ot = std::find_if(objects.begin(), objects.end(),
                           [&](const engine::Ref<engine::GameObject>& r) { return r.Get() == lostObject; });
    // Removed from the second list as well, because unequal lengths make liveTarget return null
    // for every index.
    if (ot != objects.end()) objects.erase(ot);
    primaryTargetDecreaseEvent.Invoke(lostTarget);
    // Called by its registered name through the engine's Invoke instead of directly, which is why
    // onPrimaryTargetEmpty tests the list again: a target added in the meantime cancels the event.
    if (targets.empty()) Invoke("onPrimaryTargetEmpty", 0);
}

IAttacked* EnemySpawner::liveTarget(size_t i) const {
    // A target is reached only while its object lives: one removed without
    // its lost notice must not be followed.
    if (primaryTargetObjects->size() != primaryTargets->size()) return nullptr;
    return (*primaryTargetObjects)[i] ? (*primaryTargets)[i] : nullptr;
}

void EnemySpawner::onPrimaryTargetEmpty() {
    if (primaryTargets && primaryTargets->empty()) primaryTargetEmptyEvent.Invoke();
}

void EnemySpawner::MapFeatureSequence::iterator::skip() {
    const std::vector<engine::Ref<engine::GameObject>>& features = *m_Seq->m_Features;
    // Stops on a match or at the list's size, passing over destroyed features and other names.
    while (m_Index < features.size()) {
        const engine::GameObject* go = features[m_Index].Get();
        if (go && go->GetName() == m_Seq->m_Name) return;
        ++m_Index;
    }
}

void EnemySpawner::ForEachMapFeatures(const std::string& mapFeatureName,
                                      const std::function<void(engine::GameObject*)>& action) {
    // Features may share a name, so the action can run several times, or not at all if none
    // matches.
    for (engine::GameObject* go : FindAllMapFeatures(mapFeatureName)) action(go);
}

void EnemySpawner::MapFeaturesSetActive(const std::string& mapFeatureName, bool activeFlag) {
    ForEachMapFeatures(mapFeatureName, [activeFlag](engine::GameObject* go) { go->SetActive(activeFlag); });
}

// --- spawn-point groups --------------------------------------------------------------------

void EnemySpawner::ChangeSpawnPointGroup(engine::GameObject* groupRoot, bool respawnUnitPos) {
    // Switches to the points below groupRoot, or to none when it is null, in which case later
    // events are spent without spawning. With respawnUnitPos, living units are then moved onto the
    // new points.
    SpawnPointList& points = *spawnPointCollection;
    if (!points.empty())
        if (EnemySpawnPoint* first = points.front().Get())
            if (engine::Transform* parent = first->transform()->parent())
                if (parent->gameObject() != gameObject()) parent->gameObject()->SetActive(false);
    // Cleared in place: the child spawners hold the same list.
    points.clear();
    if (groupRoot) {
        groupRoot->SetActive(true);
        for (EnemySpawnPoint* p : groupRoot->GetComponentsInChildren<EnemySpawnPoint>(true)) points.emplace_back(p);
        // The group's root is shown but its marker objects are hidden, as at start-up.
        for (const engine::Ref<EnemySpawnPoint>& p : points) p->gameObject()->SetActive(false);
    }
    for (EnemySpawnerExtra* child : gameObject()->GetComponentsInChildren<EnemySpawnerExtra>(true))
        child->SpawnPointChanged();
    if (!respawnUnitPos || points.empty()) return;

    // A copy is shuffled, so the order of the shared list stays as it is.
    SpawnPointList order = points;
    const int n = static_cast<int>(order.size());
    // Swaps each place with a random one from itself to the end, which makes every order equally
    // likely if the draws are even.
    for (int i = 0; i < n - 1; ++i)
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(engine::Random::Range(i, n))]);
    // The lost notices run other components' code: the walk holds
    // references, so a unit removed meanwhile is passed over.
    std::vector<engine::Ref<Unit>> units(Unit::livingUnits->begin(), Unit::livingUnits->end());
    size_t next = 0;
    for (const engine::Ref<Unit>& ref : units) {
        Unit* unit = ref.Get();
        if (!unit) continue;
        EnemySpawnPoint* point = order[next].Get();
        // Wraps around when there are more units than points: 5 units on 3 points take 0, 1, 2, 0,
        // 1. It advances before the test below, so a missing point costs only one unit its move.
        next = (next + 1) % order.size();
        if (!point) continue;
        unit->transform()->SetPosition(point->RandomPos() + engine::Vector3(0, 1, 0));
        // Sent after the move, so whoever reacts to the notice finds the unit at its new place.
        IAttackedStatic::notifyTargetLost(unit);
    }
}

EnemySpawnPoint* EnemySpawner::RandomSpawnPoint() const {
    const SpawnPointList& points = *spawnPointCollection;
    // Destroyed points are left out of the draw, so each live one has the same chance and none is
    // returned as null.
    const int live = static_cast<int>(std::count_if(points.begin(), points.end(),
                                                    [](const engine::Ref<EnemySpawnPoint>& p) { return bool(p); }));
    if (live == 0) return nullptr;
    // k counts down on live points only: with points 0 and 2 alive and k = 1, point 0 lowers k to
    // 0, point 1 is skipped and point 2 is returned.
    int k = engine::Random::Range(0, live);
    for (const engine::Ref<EnemySpawnPoint>& p : points)
        if (p && k-- == 0) return p.Get();
    return nullptr;
}
