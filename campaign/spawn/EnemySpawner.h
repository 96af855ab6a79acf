#pragma once
// EnemySpawner — brings a campaign stage's enemies into the battle.
//
// The stage's root spawner (isSceneSpawner) sits on "EnemySpawnRoot"; child
// spawners (EnemySpawnerExtra) are copies of spawnerExtraTemplate made under
// it by events with an extra programme. Rules it keeps:
//   - at most one event per frame; a due event blocked by the head-count or
//     weight limit freezes the programme timer until enough enemies die;
//   - births and deaths are counted only through UnitSpawned / ChestSpawned
//     reports, walking up the tree; living counts pass to a parent only when
//     the child's programme reports to it, tree counts always;
//   - the last-enemy rule runs only on deaths: a programme that runs out with
//     nothing alive raises nothing until a later death, and a unit removed
//     without dying stays counted; a VICTORY unit raises the victory group
//     count at birth and never lowers it;
//   - a child shares its parent's spawn-point and primary-target lists;
//   - its per-frame work counts in the step profile's Campaign section.
// Events are raised synchronously on the main thread; a handler that changes
// the spawner (disables it) takes effect from the next frame.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "campaign/spawn/EnemySpawnEvent.h"
#include "campaign/spawn/EnemySpawnPoint.h"
#include "campaign/spawn/EnemySpawnProgramme.h"
#include "combat/data/IAttacked.h"
#include "combat/stats/UnitTeam.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Matrix4x4.h"

class BattleLogicController;
class ChestSpawned;
class EnemySpawnerExtra;
class Unit;
class UnitSpawned;

class EnemySpawner : public engine::Component, public IAttackedReferer {
    BD_REFLECT_OBJECT(EnemySpawner)
public:
    using NotifySpawnEvent = engine::Delegate<void(UnitSpawned*)>;
    using NotifyChestEvent = engine::Delegate<void(ChestSpawned*)>;

    static constexpr float SPAWN_POINT_DIST_X = 14.0f;  // half-extent of the scoring box along x, metres
    static constexpr float SPAWN_POINT_DIST_Z = 16.0f;  // half-extent along z

    using SpawnPointList = std::vector<engine::Ref<EnemySpawnPoint>>;
    using TargetList = std::vector<IAttacked*>;
    using TargetObjectList = std::vector<engine::Ref<engine::GameObject>>;

    // --- authored -------------------------------------------------------------
    engine::Ref<EnemySpawnerExtra> spawnerExtraTemplate;  // copied for an event's extra programme
    engine::Ref<Unit> npcUnitTemplate;                    // every spawned NPC unit
    engine::Ref<engine::GameObject> chestTemplate;        // every spawned chest
    engine::Ref<BattleLogicController> battleLogicController;  // the driver, found at start-up
    std::vector<engine::Ref<engine::GameObject>> mapFeatures;      // switchable map features
    bool isSceneSpawner = false;                          // the stage's root spawner
    engine::Ref<EnemySpawnProgramme> spawnProgramme;      // the programme run; may be preset

    // --- events ---------------------------------------------------------------
    engine::Event<> programmeEndEvent;                         // the programme's last event has run
    engine::Event<UnitSpawned*> unitDieEvent;                  // every death reported here
    engine::Event<UnitSpawned*, bool> lastUnitDieEvent;        // the last-enemy rule held (unit, lastUnitDieFlag)
    engine::Event<UnitSpawned*> bossSpawnEvent;                // a boss-type unit was set up
    engine::Event<UnitSpawned*> losingUnitDieEvent;            // a LOSE unit died without a win
    engine::Event<ChestSpawned*> chestSpawnEvent;              // a chest was placed
    engine::Event<ChestSpawned*> chestDieEvent;                // every chest death reported here
    engine::Event<int, int> waveNumberChanged;                 // (current wave, total waves)
    engine::Event<IAttacked*> primaryTargetDecreaseEvent;      // a watched primary target was lost
    engine::Event<> primaryTargetEmptyEvent;                   // every primary target is lost

    // --- run-time state ---------------------------------------------------------
    engine::Ref<EnemySpawner> parentSpawner;                  // the creating spawner; none for the root
    std::shared_ptr<SpawnPointList> spawnPointCollection;     // current points (shared with children)
    std::shared_ptr<const SpawnPointList> spawnPointReadCollection;  // read-only view of the same list
    std::shared_ptr<TargetList> primaryTargets;               // watched primary targets (shared)
    std::shared_ptr<TargetObjectList> primaryTargetObjects;   // their objects, in step
    bool startupFinish = false;        // the start-up routine has ended
    float spawnTimer = 0;              // programme timer, seconds
    int32_t programmeStep = 0;         // index of the next event
    int32_t livingHeadCount = 0;       // living enemies counted here
    int32_t livingEnemyWeight = 0;     // their summed weights
    int32_t treeHeadCount = 0;         // living enemies born here or below
    int32_t treeEnemyWeight = 0;       // their summed weights
    int32_t livingVictoryGroupCount = 0;        // living victory group members counted here
    bool victoryGroupMemberFinalAppear = false;  // a VICTORY_GROUP_MEMBER_FINAL unit was born
    int32_t treeChestCount = 0;        // living chests born here or below
    int32_t totalWave = 0;             // highest wave number of the programme

    // --- engine callbacks ------------------------------------------------------
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // --- IAttackedReferer ------------------------------------------------------
    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::Transform* transform() const override { return Component::transform(); }
    void replaceTarget(IAttacked* oldTarget, IAttacked* newTarget) override;
    void onTargetLost(IAttacked* lostTarget) override;

    // --- programme -------------------------------------------------------------
    bool isProgrammeEnd() const;
    bool canExecuteSpawnEvent(const EnemySpawnEvent& ev) const;
    void executeSpawnEvent(const EnemySpawnEvent& ev);
    virtual void onProgrammeEnd();
    virtual void restart();

    // --- counting ---------------------------------------------------------------
    void addUnitBorn(UnitSpawned* unit, bool addToLiving);
    void addChestBorn(ChestSpawned* chest, bool addToLiving);
    virtual void onUnitDie(UnitSpawned* unit, bool subtractLiving);
    virtual void onChestDie(ChestSpawned* chest, bool subtractLiving);

    // The deferred empty check of the primary targets (called by name).
    void onPrimaryTargetEmpty();

    // The live entries of `mapFeatures` whose object name equals a name
    // (exact, case-sensitive), in array order. Lazy: each walk reads the
    // array as it is then, so it may be changed between steps.
    class MapFeatureSequence {
    public:
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = engine::GameObject*;
            using difference_type = std::ptrdiff_t;
            using pointer = engine::GameObject* const*;
            using reference = engine::GameObject*;

            iterator() = default;
            iterator(const MapFeatureSequence* seq, size_t index) : m_Seq(seq), m_Index(index) { skip(); }
            engine::GameObject* operator*() const { return (*m_Seq->m_Features)[m_Index].Get(); }
            iterator& operator++() {
                ++m_Index;
                skip();
                return *this;
            }
            iterator operator++(int) {
                iterator before = *this;
                ++*this;
                return before;
            }
            // Every end is past the last entry.
            bool operator==(const iterator& o) const { return done() == o.done() && (done() || m_Index == o.m_Index); }

        private:
            bool done() const { return !m_Seq || m_Index >= m_Seq->m_Features->size(); }
            void skip();

            const MapFeatureSequence* m_Seq = nullptr;
            size_t m_Index = 0;  // entry of `mapFeatures`
        };

        MapFeatureSequence(const std::vector<engine::Ref<engine::GameObject>>* features, std::string name)
            : m_Features(features), m_Name(std::move(name)) {}
        iterator begin() const { return iterator(this, 0); }
        iterator end() const { return iterator(); }

    private:
        const std::vector<engine::Ref<engine::GameObject>>* m_Features;  // the spawner's array
        std::string m_Name;                                              // the name looked for
    };
    MapFeatureSequence FindAllMapFeatures(const std::string& mapFeatureName) const {
        return MapFeatureSequence(&mapFeatures, mapFeatureName);
    }
    // Calls the action on each map feature of that name, in array order.
    void ForEachMapFeatures(const std::string& mapFeatureName, const std::function<void(engine::GameObject*)>& action);
    // Shows or hides each map feature of that name.
    void MapFeaturesSetActive(const std::string& mapFeatureName, bool activeFlag);

    // --- spawn-point groups ------------------------------------------------------
    // Makes the EnemySpawnPoints under `groupRoot` (inactive ones included)
    // the current points, in the list shared with the child spawners: the
    // old group's object is hidden (unless it is the spawner's own), the new
    // root shown and its point markers hidden; none leaves no points. With
    // `respawnUnitPos`, every living unit of the battle is then moved, in
    // living-list order, 1 m above a random spot of the next point of a
    // shuffled copy of the points (wrapping), and its holders are told it is
    // lost as a target.
    void ChangeSpawnPointGroup(engine::GameObject* groupRoot, bool respawnUnitPos);
    void ChangeSpawnPointGroup(engine::GameObject* groupRoot) { ChangeSpawnPointGroup(groupRoot, false); }
    void ChangeSpawnPointGroupTeleportAll(engine::GameObject* groupRoot) { ChangeSpawnPointGroup(groupRoot, true); }
    // A current spawn point chosen uniformly among the live ones; none without one.
    EnemySpawnPoint* RandomSpawnPoint() const;
    // The read-only view of the current spawn points.
    const SpawnPointList& SpawnPoints() const { return *spawnPointReadCollection; }

    // Refuses (ArgumentException) a spawner without a unit template of its
    // own or on its child template: content checks it at load.
    static void CheckUnitTemplate(const EnemySpawner& s);

    // --- spawn-point score -----------------------------------------------------
    // The box frame around `centre` turned by `yaw` degrees, scaled to box units.
    static engine::Matrix4x4 SpawnBoxFrame(const engine::Vector3& centre, float yaw);
    // The distance part of a point's score (dx² + dz²) for its position in box units.
    static float SpawnPointDistanceCost(const engine::Vector3& boxPosition);
    // A point's score for the inverse box frame, the preferred heat, the
    // point's heat and the random part r (0..1); lower is better.
    static float SpawnPointScore(const engine::Matrix4x4& inverseBox, const engine::Vector3& position, float heat,
                                 float preferSpawnHotRate, float r);
    // Index of the lowest-scored current point (the first keeps a tie), -1 without points.
    int chooseSpawnPoint(const engine::Matrix4x4& boxFrame, float preferSpawnHotRate);

protected:
    // The start-up routine, stepped once per frame.
    engine::Routine startupRoutine();
    bool reportsToParent() const;
    // The driver's controlled unit, or none; the box centre is its position (else the origin).
    Unit* controlUnit() const;
    engine::Vector3 spawnCentre() const;
    void registerPrimaryTargets();
    // Primary target i while its object lives (the two lists in step), else none.
    IAttacked* liveTarget(size_t i) const;
    void spawnChest(const EnemySpawnEvent& ev, EnemySpawnPoint* point);

private:
    std::vector<std::unique_ptr<UnitTeam>> m_Teams;  // one per event of two or more units
    bool m_NoChildTemplateLogged = false;            // the missing child template was reported
};
