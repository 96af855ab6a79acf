#include "assets/campaign/PrefabedObjectRebuilder.h"

#include "assets/campaign/RebuilderCommon.h"

BD_REGISTER_TYPE(PrefabedObjectRebuilder)

void PrefabedObjectRebuilder::MapObjectRec::Reflect(engine::TypeBuilder<MapObjectRec>& type) {
    type.Field("sourcePrefabPath", &MapObjectRec::sourcePrefabPath)
        .Field("name", &MapObjectRec::name)
        .Field("active", &MapObjectRec::active)
        .Field("localPosition", &MapObjectRec::localPosition)
        .Field("localEulerAngles", &MapObjectRec::localEulerAngles)
        .Field("animationName", &MapObjectRec::animationName)
        .Field("rootGameObject", &MapObjectRec::rootGameObject);
}

void PrefabedObjectRebuilder::Reflect(engine::TypeBuilder<PrefabedObjectRebuilder>& type) {
    type.Base<engine::Component>()
        .Implements<IStoreAssetPath>()
        .Field("storedMapObjects", &PrefabedObjectRebuilder::storedMapObjects)
        .Field("randomVelocityFlag", &PrefabedObjectRebuilder::randomVelocityFlag)
        .Field("randomVelocity", &PrefabedObjectRebuilder::randomVelocity)
        .Field("randomVelocityMinSpeed", &PrefabedObjectRebuilder::randomVelocityMinSpeed)
        .Field("randomVelocityMaxSpeed", &PrefabedObjectRebuilder::randomVelocityMaxSpeed)
        .Field("affectSoundVolume", &PrefabedObjectRebuilder::affectSoundVolume)
        .Field("reproduceChanceEnable", &PrefabedObjectRebuilder::reproduceChanceEnable)
        .Field("reproduceChanceProbability", &PrefabedObjectRebuilder::reproduceChanceProbability)
        .Field("reproduceMinCount", &PrefabedObjectRebuilder::reproduceMinCount);
}

PrefabedObjectRebuilder::PrefabedObjectRebuilder() = default;

engine::GameObject* PrefabedObjectRebuilder::MapObjectRec::sourcePrefab() { return sourcePrefabPath.getResLoaded(); }

void PrefabedObjectRebuilder::MapObjectRec::apply(engine::GameObject& copy) {
    rebuilder::ApplyNameAndActive(*this, copy, sourcePrefab());
    copy.transform()->SetLocalPosition(localPosition);
    copy.transform()->SetLocalEulerAngles(localEulerAngles);
    rebuilder::ApplyAnimation(*this, copy);
}

engine::Routine PrefabedObjectRebuilder::loadRes() {
    for (MapObjectRec& rec : storedMapObjects) {
        engine::Routine load = rec.sourcePrefabPath.loadRes();
        while (load.MoveNext()) co_yield load.Current();
    }
}

void PrefabedObjectRebuilder::freeRes() {
    for (MapObjectRec& rec : storedMapObjects) rec.sourcePrefabPath.freeRes();
}

void PrefabedObjectRebuilder::addLoadResRefCount() {
    for (MapObjectRec& rec : storedMapObjects) rec.sourcePrefabPath.addLoadResRefCount();
}

bool PrefabedObjectRebuilder::isLoadResSuccess() {
    for (MapObjectRec& rec : storedMapObjects)
        if (!rec.sourcePrefabPath.isLoadResSuccess()) return false;
    return true;
}

bool PrefabedObjectRebuilder::isLoadResFinish() {
    for (MapObjectRec& rec : storedMapObjects)
        if (!rec.sourcePrefabPath.isLoadResFinish()) return false;
    return true;
}

engine::GameObject* PrefabedObjectRebuilder::InstantiateRuntime(MapObjectRec& rec) {
    return rebuilder::InstantiateRuntime(*transform(), rec, rec.sourcePrefab());
}

void PrefabedObjectRebuilder::applyCommon(engine::GameObject& copy, MapObjectRec&) {
    rebuilder::ApplyCommon(*this, copy);
}

void PrefabedObjectRebuilder::reproduceMapObjects() {
    std::vector<MapObjectRec*> sequence;
    if (reproduceChanceEnable) {
        for (const MapObjectRec* r : rebuilder::RandomSelect(storedMapObjects, reproduceChanceProbability, reproduceMinCount))
            sequence.push_back(const_cast<MapObjectRec*>(r));
    } else {
        for (MapObjectRec& r : storedMapObjects) sequence.push_back(&r);
    }
    for (MapObjectRec* rec : sequence) {
        engine::GameObject* copy = InstantiateRuntime(*rec);
        copy->transform()->SetParent(transform(), true);
        rec->apply(*copy);
        if (rec->rootGameObject) copy->transform()->SetParent(nullptr, true);
        applyCommon(*copy, *rec);
    }
}
