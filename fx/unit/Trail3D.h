#pragma once
// Trail3D — the swing trail of a weapon. Weapons tint its four colours by
// their rarity when equipped, and switch sampling on and off with the
// swing; while isTakingSample is set it records one sample each frame.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color.h"

class Trail3D : public engine::Component {
    BD_REFLECT_OBJECT(Trail3D)
public:
    engine::Color outwardStartColor = engine::Color::white;  // outer edge at the blade
    engine::Color outwardEndColor = engine::Color::white;    // outer edge at the tail
    engine::Color inwardStartColor = engine::Color::white;   // inner edge at the blade
    engine::Color inwardEndColor = engine::Color::white;     // inner edge at the tail
    bool isTakingSample = false;                             // recording

    int32_t samplesTaken() const { return m_Samples; }  // samples recorded since creation

    void OnFrame() override {
        if (isTakingSample) ++m_Samples;
    }

private:
    int32_t m_Samples = 0;  // frames recorded
};
