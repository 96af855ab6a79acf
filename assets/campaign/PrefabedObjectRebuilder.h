#pragma once
// PrefabedObjectRebuilder — stands in a scene for a set of placed objects:
// each record names a template in the resources and the copy's local pose,
// name, active flag and start animation. Before its first frame it copies
// every template under itself (or a random subset with a minimum count),
// optionally giving copies with a rigid body a random start velocity.
//
// A record whose template is missing stops the pass with an error: the
// records after it are not placed. The template references count nothing,
// so the loading contract only forwards to them.

#include <cstdint>
#include <string>
#include <vector>

#include "assets/campaign/IStoreAssetPath.h"
#include "assets/campaign/ResourcesLoadedInlineGameObject.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"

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
        bool rootGameObject = false;                       // the copy ends at the scene's top level

        engine::GameObject* sourcePrefab();
        void apply(engine::GameObject& copy);
    };

    PrefabedObjectRebuilder();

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
    bool isLoadResSuccess() override;
    bool isLoadResFinish() override;
    bool isLoadResInProgress() override { return false; }

    virtual void reproduceMapObjects();
    virtual engine::GameObject* InstantiateRuntime(MapObjectRec& rec);
    virtual void applyCommon(engine::GameObject& copy, MapObjectRec& rec);
    // Places a further full set.
    void Reproduce() { reproduceMapObjects(); }

    void OnStarted() override { reproduceMapObjects(); }
};
