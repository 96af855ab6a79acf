#pragma once
// UnitGemFXEffect — the glow of a character's gems on its model, by band
// of the gem level: below 5 none, 5-19 effect 0, 20-39 effect 1, 40-59
// effect 2, 60 and above effect 3. Attaching the band already shown keeps
// the effect; another band replaces it. The gem tab's preview attaches by
// index and always replaces.

#include <array>
#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"

class UnitGemFXEffect : public engine::Component {
    BD_REFLECT_OBJECT(UnitGemFXEffect)
public:
    std::array<engine::Ref<engine::Transform>, 4> gemEffectPrefabs;  // effect template per band
    engine::Ref<engine::Transform> attachTarget;  // the model part that carries it (none: this object)

    // The band of a gem level: -1 below 5, else 0..3.
    static int BandOf(int gemLevel);
    void AttachFXByLevel(int gemLevel);
    // The wing index of a gem level (the band): -1 below 5, else 0..3.
    static int GetWingIndexByLevel(int level) { return BandOf(level); }
    // Removes the effect shown and attaches effect `index`; an index
    // outside the list (or an empty entry) attaches nothing.
    void AttachFXByIndex(int index);

    int currentBand() const { return m_Band; }
    engine::Transform* currentEffect() const { return m_Effect.Get(); }

private:
    int m_Band = -1;                          // band shown, -1 none
    engine::Ref<engine::Transform> m_Effect;  // the effect copy shown
};
