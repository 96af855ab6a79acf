#pragma once
// Zestrun::HittedFlashEffect — an arena unit's hit flash: its renderer's
// emission colour rises from black to white over 0.02 s, holds white until
// 0.05 s and fades back to black at 0.15 s after Trigger (authored events
// call it). A trigger less than 0.1 s after the last one is ignored. A
// single long frame still draws full white once before the flash stops.
// The colour goes into the renderer's property block (propertyName, or both
// "_EmissionColor" and "_Emission" when it is empty), so the shared
// material and other objects using it do not flash. At rest the component
// is disabled; one enabled without a trigger rests and disables itself.

#include <cstdint>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

namespace Zestrun {

class HittedFlashEffect : public engine::Component {
    BD_REFLECT_OBJECT(HittedFlashEffect)
public:
    static constexpr const char* defaultPropertyNames[2] = {"_EmissionColor", "_Emission"};
    static constexpr engine::Color restColor{0, 0, 0, 1};
    static constexpr engine::Color peakColor{1, 1, 1, 1};
    static constexpr float peakTime = 0.02f;
    static constexpr float fallTime = 0.05f;
    static constexpr float duration = 0.15f;
    static constexpr float restartableTime = 0.1f;
    static constexpr int minPeakFrame = 1;

    engine::Ref<engine::Renderer> targetRenderer;  // the renderer that flashes (none: this object's)
    std::string propertyName;                      // colour property driven (empty: the defaults)
    float lastTriggerTime = -1;                    // game time of the last trigger, -1 idle
    int32_t frameAfterPeak = 0;                    // frames drawn at or after the peak

    void Trigger();
    void Stop();
    static engine::Color GetColorOfTime(float timeSinceOn);
    void ApplyColor(const engine::Color& color);

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    engine::MaterialPropertyBlock propBlock;  // the renderer's block, read and written back
};

}  // namespace Zestrun
