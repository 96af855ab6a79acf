#pragma once
// CachedEffect — a one-shot effect object. At creation it collects its
// direct children and every particle system of its object and below
// (inactive ones too) and stops them; when enabled it activates the
// children, plays the object's audio source and every system not already
// playing; once `duration` seconds of game time have passed it stops their
// emission and destroys its object on the first frame with no live
// particle. Disabling stops the emission of the systems that still exist.
// Missing emitters are skipped; nothing is logged.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/render/ParticleSystem.h"

class CachedEffect : public engine::Component {
    BD_REFLECT_OBJECT(CachedEffect)
public:
    float duration = 0.2f;  // seconds of emission after each enabling
    float startTime = 0;    // game time of the last enabling
    std::vector<engine::Ref<engine::ParticleSystem>> cEmitters;  // every system of the object and below
    std::vector<engine::Ref<engine::GameObject>> childs;         // the direct children, in child order

    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnDisabled() override;
};
