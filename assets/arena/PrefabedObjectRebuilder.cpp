#include "assets/arena/PrefabedObjectRebuilder.h"

#include "assets/campaign/RebuilderCommon.h"

BD_REGISTER_TYPE(Zestrun::PrefabedObjectRebuilder)

namespace Zestrun {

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

engine::GameObject* PrefabedObjectRebuilder::MapObjectRec::sourcePrefab() const { return sourcePrefabPath.getResLoaded(); }

void PrefabedObjectRebuilder::MapObjectRec::apply(engine::GameObject& copy) const {
    engine::GameObject* source = sourcePrefab();
    rebuilder::ApplyNameAndActive(*this, copy, source);
    if (!rootGameObject) {
        copy.transform()->SetLocalPosition(localPosition);
        copy.transform()->SetLocalEulerAngles(localEulerAngles);
        if (source) copy.transform()->SetLocalScale(source->transform()->localScale());
    }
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

bool PrefabedObjectRebuilder::isLoadResSuccess() const {
    for (const MapObjectRec& rec : storedMapObjects)
        if (!rec.sourcePrefabPath.isLoadResSuccess()) return false;
    return true;
}

bool PrefabedObjectRebuilder::isLoadResFinish() const {
    for (const MapObjectRec& rec : storedMapObjects)
        if (!rec.sourcePrefabPath.isLoadResFinish()) return false;
    return true;
}

engine::GameObject* PrefabedObjectRebuilder::InstantiateRuntime(const MapObjectRec& rec) {
    return rebuilder::InstantiateRuntime(*transform(), rec, rec.sourcePrefab());
}

void PrefabedObjectRebuilder::applyCommon(engine::GameObject& copy, const MapObjectRec&) {
    rebuilder::ApplyCommon(*this, copy);
}

void PrefabedObjectRebuilder::reproduceMapObjects() {
    std::vector<const MapObjectRec*> sequence;
    if (reproduceChanceEnable) {
        sequence = rebuilder::RandomSelect(storedMapObjects, reproduceChanceProbability, reproduceMinCount);
    } else {
        for (const MapObjectRec& r : storedMapObjects) sequence.push_back(&r);
    }
    for (const MapObjectRec* rec : sequence) {
        engine::GameObject* copy = InstantiateRuntime(*rec);
        if (!rec->rootGameObject) copy->transform()->SetParent(transform(), true);
        rec->apply(*copy);
        applyCommon(*copy, *rec);
    }
}

}  // namespace Zestrun
