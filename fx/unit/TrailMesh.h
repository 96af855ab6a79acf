#pragma once
// TrailMesh — the after-image trail of one renderer of a unit's model. The
// unit names the renderer to copy and switches sampling on and off around
// skill events; while sampling, one sample is kept per interval, up to
// sampleSize (the oldest goes first).

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Ref.h"
#include "engine/render/Renderer.h"

class TrailMesh : public engine::Component {
    BD_REFLECT_OBJECT(TrailMesh)
public:
    engine::Ref<engine::Renderer> sourceRenderer;  // the renderer copied into the trail
    int32_t sampleSize = 8;                        // samples kept
    float sampleIntervalTime = 0.05f;              // seconds between samples
    bool isTakingSample = false;                   // sampling now

    int32_t sampleCount() const { return m_SampleCount; }  // samples held

    void OnFrame() override;

private:
    float m_SinceSample = 0;   // seconds since the last sample
    int32_t m_SampleCount = 0;  // samples held (0..sampleSize)
};
