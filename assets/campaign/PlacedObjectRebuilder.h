#pragma once
// rebuilder::PlacedObjectRebuilder<Kind> — what the campaign's and the
// arena's placed-object rebuilders are: a component standing in a scene for
// a set of placed objects. Each record names a template in the resources and
// the copy's local pose, name, active flag and start animation. Before its
// first frame the rebuilder copies every template (or a random subset with a
// minimum count) at the record's pose, optionally giving copies with a rigid
// body a random start velocity.
//
// A record whose template is missing stops the pass with an error: the
// records after it are not placed. The template references count nothing of
// their own: the loading walk only forwards to each record's reference, in
// record order.
//
// `Kind` says what differs between the two:
//   TemplateRef           the template reference type of the side's loading contract
//   kParentsRootCopies    true: a root record's copy is placed under the
//                         rebuilder like any other and then moved to the
//                         top level, keeping its world pose; false: it is
//                         never parented and keeps the pose it was made at
//   kKeepsTemplateScale   a child copy takes the template's own local scale
// Each side derives its component from this class and adds its loading
// contract's interface, forwarding to the walk here.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/content/Instantiate.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/random/Random.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace rebuilder {

template <class Kind>
class PlacedObjectRebuilder : public engine::Component {
public:
    struct MapObjectRec {
        BD_REFLECT_RECORD(MapObjectRec)
        typename Kind::TemplateRef sourcePrefabPath;  // the template
        std::string name;                             // the copy's name; "" takes the template's
        bool active = true;                           // the copy's active flag
        engine::Vector3 localPosition;                // position under the rebuilder
        engine::Vector3 localEulerAngles;             // rotation under the rebuilder, degrees
        std::string animationName;                    // clip to play on the copy; "" for none
        bool rootGameObject = false;                  // the copy ends at the scene's top level

        engine::GameObject* sourcePrefab() { return sourcePrefabPath.getResLoaded(); }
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

    virtual void reproduceMapObjects();
    // A copy of the record's template at the record's pose seen from the rebuilder.
    virtual engine::GameObject* InstantiateRuntime(MapObjectRec& rec);
    // The random start velocity of a copy with a rigid body.
    virtual void applyCommon(engine::GameObject& copy, MapObjectRec& rec);
    // Places a further full set.
    void Reproduce() { reproduceMapObjects(); }

    void OnStarted() override { reproduceMapObjects(); }

    // The rebuilder's fields, for the deriving component's registration.
    template <class D>
    static void ReflectFields(engine::TypeBuilder<D>& type);

protected:
    // The loading walk: each record's reference in record order.
    engine::Routine loadAll();
    void freeAll();
    void addRefAll();
    // Over the records as the caller sees them, const or not, as its
    // loading contract's reads are.
    template <class Records>
    static bool allLoaded(Records& records);
    template <class Records>
    static bool allFinished(Records& records);

private:
    using Self = PlacedObjectRebuilder;
    template <class D, class M>
    static M D::*AsMemberOf(M Self::*member) { return member; }
    // Name, active flag, pose under the rebuilder and start animation.
    void place(MapObjectRec& rec, engine::GameObject& copy);
    // The items drawn by chance first (input order), then fill-up items,
    // drawn uniformly from the rest, until `minCount` were produced. A draw
    // of exactly 1 never chooses, even with probability 1.
    static std::vector<MapObjectRec*> RandomSelect(std::vector<MapObjectRec>& items, float probability, int minCount);
};

template <class Kind>
void PlacedObjectRebuilder<Kind>::MapObjectRec::Reflect(engine::TypeBuilder<MapObjectRec>& type) {
    type.Field("sourcePrefabPath", &MapObjectRec::sourcePrefabPath)
        .Field("name", &MapObjectRec::name)
        .Field("active", &MapObjectRec::active)
        .Field("localPosition", &MapObjectRec::localPosition)
        .Field("localEulerAngles", &MapObjectRec::localEulerAngles)
        .Field("animationName", &MapObjectRec::animationName)
        .Field("rootGameObject", &MapObjectRec::rootGameObject);
}

template <class Kind>
template <class D>
void PlacedObjectRebuilder<Kind>::ReflectFields(engine::TypeBuilder<D>& type) {
    // The members are this class's; the builder takes them as the derived class's.
    const auto of = [](auto member) { return AsMemberOf<D>(member); };
    type.Field("storedMapObjects", of(&Self::storedMapObjects))
        .Field("randomVelocityFlag", of(&Self::randomVelocityFlag))
        .Field("randomVelocity", of(&Self::randomVelocity))
        .Field("randomVelocityMinSpeed", of(&Self::randomVelocityMinSpeed))
        .Field("randomVelocityMaxSpeed", of(&Self::randomVelocityMaxSpeed))
        .Field("affectSoundVolume", of(&Self::affectSoundVolume))
        .Field("reproduceChanceEnable", of(&Self::reproduceChanceEnable))
        .Field("reproduceChanceProbability", of(&Self::reproduceChanceProbability))
        .Field("reproduceMinCount", of(&Self::reproduceMinCount));
}

template <class Kind>
engine::Routine PlacedObjectRebuilder<Kind>::loadAll() {
    for (MapObjectRec& rec : storedMapObjects) {
        engine::Routine load = rec.sourcePrefabPath.loadRes();
        while (load.MoveNext()) co_yield load.Current();
    }
}

template <class Kind>
void PlacedObjectRebuilder<Kind>::freeAll() {
    for (MapObjectRec& rec : storedMapObjects) rec.sourcePrefabPath.freeRes();
}

template <class Kind>
void PlacedObjectRebuilder<Kind>::addRefAll() {
    for (MapObjectRec& rec : storedMapObjects) rec.sourcePrefabPath.addLoadResRefCount();
}

template <class Kind>
template <class Records>
bool PlacedObjectRebuilder<Kind>::allLoaded(Records& records) {
    for (auto& rec : records)
        if (!rec.sourcePrefabPath.isLoadResSuccess()) return false;
    return true;
}

template <class Kind>
template <class Records>
bool PlacedObjectRebuilder<Kind>::allFinished(Records& records) {
    for (auto& rec : records)
        if (!rec.sourcePrefabPath.isLoadResFinish()) return false;
    return true;
}

template <class Kind>
std::vector<typename PlacedObjectRebuilder<Kind>::MapObjectRec*> PlacedObjectRebuilder<Kind>::RandomSelect(
    std::vector<MapObjectRec>& items, float probability, int minCount) {
    std::vector<MapObjectRec*> chosen;
    std::vector<MapObjectRec*> remaining;
    for (MapObjectRec& item : items) {
        if (probability > engine::Random::value())
            chosen.push_back(&item);
        else
            remaining.push_back(&item);
    }
    while (static_cast<int>(chosen.size()) < minCount && !remaining.empty()) {
        const int index = engine::Random::Range(0, static_cast<int>(remaining.size()));
        chosen.push_back(remaining[static_cast<size_t>(index)]);
        remaining.erase(remaining.begin() + index);
    }
    return chosen;
}

template <class Kind>
engine::GameObject* PlacedObjectRebuilder<Kind>::InstantiateRuntime(MapObjectRec& rec) {
    engine::GameObject* source = rec.sourcePrefab();
    if (source == nullptr)
        throw InvalidOperationException("placed object \"" + rec.name + "\": its template is missing");
    engine::Transform& at = *transform();
    const engine::Vector3 position = at.TransformPoint(rec.localPosition);
    const engine::Quaternion rotation = at.rotation() * engine::Quaternion::Euler(rec.localEulerAngles);
    return engine::Instantiate(source, position, rotation);
}

template <class Kind>
void PlacedObjectRebuilder<Kind>::place(MapObjectRec& rec, engine::GameObject& copy) {
    engine::GameObject* source = rec.sourcePrefab();
    const bool underRebuilder = Kind::kParentsRootCopies || !rec.rootGameObject;
    if (underRebuilder) copy.transform()->SetParent(transform(), true);
    copy.SetName(rec.name.empty() && source ? source->GetName() : rec.name);
    copy.SetActive(rec.active);
    if (underRebuilder) {
        copy.transform()->SetLocalPosition(rec.localPosition);
        copy.transform()->SetLocalEulerAngles(rec.localEulerAngles);
        if (Kind::kKeepsTemplateScale && source) copy.transform()->SetLocalScale(source->transform()->localScale());
    }
    if (!rec.animationName.empty()) {
        if (auto* animation = copy.GetComponent<engine::Animation>()) {
            if (engine::AnimationState* state = animation->GetState(rec.animationName)) {
                animation->SetClip(state->clip());
                animation->Play();
            }
        }
    }
    if (rec.rootGameObject && underRebuilder) copy.transform()->SetParent(nullptr, true);
}

template <class Kind>
void PlacedObjectRebuilder<Kind>::applyCommon(engine::GameObject& copy, MapObjectRec&) {
    if (!randomVelocityFlag) return;
    auto* body = copy.GetComponent<engine::Rigidbody>();
    if (!body) return;
    const float r1 = engine::Random::value();
    const float r2 = engine::Random::value();
    const float r3 = engine::Random::value();
    engine::Vector3 v(r1 * randomVelocity.x, r2 * randomVelocity.y, r3 * randomVelocity.z);
    const float s = v.magnitude();
    if (s < randomVelocityMinSpeed) {
        if (s > 0) v = v * (randomVelocityMinSpeed / s);
    } else if (s > randomVelocityMaxSpeed) {
        v = v * (randomVelocityMaxSpeed / s);
    }
    body->AddForce(v, engine::ForceMode::VelocityChange);
}

template <class Kind>
void PlacedObjectRebuilder<Kind>::reproduceMapObjects() {
    std::vector<MapObjectRec*> sequence;
    if (reproduceChanceEnable) {
        sequence = RandomSelect(storedMapObjects, reproduceChanceProbability, reproduceMinCount);
    } else {
        for (MapObjectRec& r : storedMapObjects) sequence.push_back(&r);
    }
    for (MapObjectRec* rec : sequence) {
        engine::GameObject* copy = InstantiateRuntime(*rec);
        place(*rec, *copy);
        applyCommon(*copy, *rec);
    }
}

}  // namespace rebuilder
