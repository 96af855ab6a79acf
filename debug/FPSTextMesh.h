#pragma once
// FPSTextMesh — shows the rate its camera draws at on a 3D text: after each
// rendering by the camera on its object it counts a frame, and once a
// second of real time and at least five frames have passed it shows
// "<rate> fps" (one decimal) and starts counting again.

#include "debug/FrameRateCount.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/render/ICameraRenderHandler.h"
#include "engine/render/TextMesh.h"


class FPSTextMesh : public engine::Component, public engine::ICameraRenderHandler {
    BD_REFLECT_OBJECT(FPSTextMesh)
public:
    void OnCreated() override;
    void OnBeforeCull(engine::Camera&) override {}
    void OnAfterRender(engine::Camera& camera) override;

    engine::Ref<engine::TextMesh> targetTextMesh;  // where the rate is shown
    debugtools::FrameRateCount count;              // frames and the time of the last display
};

