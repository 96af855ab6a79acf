#pragma once
// What the campaign's and the arena's placed-object rebuilders do alike:
// the random subset, the copy at the recorded pose, the record's name,
// flag, pose and start animation, and the random start velocity.
// Templates over the rebuilder and record classes, so each keeps its own
// base chain.

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/content/Instantiate.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/random/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace rebuilder {

// The items drawn by chance first (input order), then fill-up items, drawn
// uniformly from the rest, until `minCount` were produced. A draw of exactly
// 1 never chooses, even with probability 1.
template <class T>
std::vector<const T*> RandomSelect(const std::vector<T>& items, float probability, int minCount) {
    std::vector<const T*> chosen;
    std::vector<const T*> remaining;
    for (const T& item : items) {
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

// A copy of the record's template at the record's pose seen from `at`.
template <class Rec>
engine::GameObject* InstantiateRuntime(engine::Transform& at, const Rec& rec, engine::GameObject* source) {
    if (source == nullptr)
        throw InvalidOperationException("placed object \"" + rec.name + "\": its template is missing");
    const engine::Vector3 position = at.TransformPoint(rec.localPosition);
    const engine::Quaternion rotation = at.rotation() * engine::Quaternion::Euler(rec.localEulerAngles);
    return engine::Instantiate(source, position, rotation);
}

// Name, active flag, and the start animation when the copy has that state.
template <class Rec>
void ApplyNameAndActive(const Rec& rec, engine::GameObject& copy, engine::GameObject* source) {
    copy.SetName(rec.name.empty() && source ? source->GetName() : rec.name);
    copy.SetActive(rec.active);
}

template <class Rec>
void ApplyAnimation(const Rec& rec, engine::GameObject& copy) {
    if (rec.animationName.empty()) return;
    auto* animation = copy.GetComponent<engine::Animation>();
    if (!animation) return;
    engine::AnimationState* state = animation->GetState(rec.animationName);
    if (!state) return;
    animation->SetClip(state->clip());
    animation->Play();
}

// The random start velocity of a copy with a rigid body.
template <class R>
void ApplyCommon(const R& rebuilder, engine::GameObject& copy) {
    if (!rebuilder.randomVelocityFlag) return;
    auto* body = copy.GetComponent<engine::Rigidbody>();
    if (!body) return;
    const float r1 = engine::Random::value();
    const float r2 = engine::Random::value();
    const float r3 = engine::Random::value();
    engine::Vector3 v(r1 * rebuilder.randomVelocity.x, r2 * rebuilder.randomVelocity.y, r3 * rebuilder.randomVelocity.z);
    const float s = v.magnitude();
    if (s < rebuilder.randomVelocityMinSpeed) {
        if (s > 0) v = v * (rebuilder.randomVelocityMinSpeed / s);
    } else if (s > rebuilder.randomVelocityMaxSpeed) {
        v = v * (rebuilder.randomVelocityMaxSpeed / s);
    }
    body->AddForce(v, engine::ForceMode::VelocityChange);
}

}  // namespace rebuilder
