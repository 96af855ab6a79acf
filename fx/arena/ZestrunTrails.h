#pragma once
// The arena's ribbon trail and after-images, with the campaign's rules
// (RibbonTrail, AfterImage, AfterImageTrail). The arena's TrailMesh adds a
// colour override: when its sampleCustomization says customizeColor, each
// after-image it takes gets startColor and endColor in its first fading
// colour entry (the other entries stay). No arena code switches the
// trails: the template's isTakingSample decides.

#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color.h"
#include "fx/arena/AfterImageTrail.h"
#include "fx/arena/RibbonTrail.h"

namespace Zestrun {

using TrailSample = ::TrailSample;

class Trail3D : public RibbonTrail {
    BD_REFLECT_OBJECT(Trail3D)
};

class TrailMeshSample : public AfterImage {
    BD_REFLECT_OBJECT(TrailMeshSample)
};

class TrailMesh : public AfterImageTrail {
    BD_REFLECT_OBJECT(TrailMesh)
public:
    // The colour override written into each new after-image.
    struct SampleCustomization {
        BD_REFLECT_RECORD(SampleCustomization)
        bool customizeColor = false;                       // apply the override
        engine::Color startColor = engine::Color::white;   // the first entry's start colour
        engine::Color endColor = engine::Color::white;     // the first entry's end colour
    };
    SampleCustomization sampleCustomization;

protected:
    void applySampleCustomization(AfterImage& sample) override;
};

}  // namespace Zestrun
