#pragma once
// Zestrun::PrefabedObjectRebuilder — the arena's placed-object rebuilder:
// the campaign's (assets/campaign/PrefabedObjectRebuilder.h) with the
// arena's loading contract, and root records never parented: a root copy
// keeps the world pose it was made at; a child copy gets the record's local
// pose and the template's own local scale under the rebuilder.

#include <cstdint>
#include <string>
#include <vector>

#include "assets/arena/IStoreAssetPath.h"
#include "assets/arena/ResourcesLoadedRes.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"

namespace Zestrun {

class PrefabedObjectRebuilder : public engine::Component, public IStoreAssetPath {
    BD_REFLECT_OBJECT(PrefabedObjectRebuilder)
public:
    struct MapObjectRec {
        BD_REFLECT_RECORD(MapObjectRec)
        ResourcesLoadedInlineGameObject sourcePrefabPath;  // the template
        std::string name;                                  // the copy's name; "" takes the template's
        bool active = true;                                // the copy's active flag
        engine::Vector3 localPosition;                     // position under the rebuilder
        engine::Vector3 localEulerAngles;                  // rotation under the rebuilder, degrees
        std::string animationName;                         // clip to play on the copy; "" for none
        bool rootGameObject = false;                       // the copy stays at the scene's top level

        engine::GameObject* sourcePrefab() const;
        void apply(engine::GameObject& copy) const;
    };

    std::vector<MapObjectRec> storedMapObjects;   // the records, in placing order
    bool randomVelocityFlag = false;              // give copies a random velocity
    engine::Vector3 randomVelocity;               // per-axis scale of that velocity
    float randomVelocityMinSpeed = 0.0f;          // its lower speed bound
    float randomVelocityMaxSpeed = 1.0f;          // its upper speed bound
    bool affectSoundVolume = false;               // authored; nothing reads it
    bool reproduceChanceEnable = false;           // place only a random subset
    float reproduceChanceProbability = 0.0f;      // each record's chance
    int32_t reproduceMinCount = 0;                // least number placed in the subset

    engine::Routine loadRes() override;
    void freeRes() override;
    void addLoadResRefCount() override;
    bool isLoadResSuccess() const override;
    bool isLoadResFinish() const override;
    bool isLoadResInProgress() const override { return false; }
    void collectLoadResProgress(ReportProgressResult&) override {}

    virtual void reproduceMapObjects();
    virtual engine::GameObject* InstantiateRuntime(const MapObjectRec& rec);
    virtual void applyCommon(engine::GameObject& copy, const MapObjectRec& rec);
    void Reproduce() { reproduceMapObjects(); }

    void OnStarted() override { reproduceMapObjects(); }
};

}  // namespace Zestrun
