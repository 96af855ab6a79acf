/*
 * Trigger stamps the time, restarts the peak count and enables the component; OnFrame then follows
 * the colour curve from that time until Stop rests and disables it. lastTriggerTime doubles as the
 * state, with -1 meaning idle.
 */
#include "fx/arena/HittedFlashEffect.h"

#include <algorithm>

#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(Zestrun::HittedFlashEffect)

namespace Zestrun {

void HittedFlashEffect::Reflect(engine::TypeBuilder<HittedFlashEffect>& type) {
    type.Base<engine::Component>()
        .Field("targetRenderer", &HittedFlashEffect::targetRenderer)
        .Field("propertyName", &HittedFlashEffect::propertyName);
}

void HittedFlashEffect::OnStarted() {
    if (!targetRenderer) targetRenderer = gameObject()->GetComponent<engine::Renderer>();
}

engine::Color HittedFlashEffect::GetColorOfTime(float t) {
    // Halfway up, t = 0.01 gives mid grey, and so does t = 0.1 on the way down: (0.1 - 0.05) /
    // (0.15 - 0.05) = 0.5.
    if (t <= 0 || t >= duration) return restColor;
    if (t < peakTime) return engine::Color::Lerp(restColor, peakColor, t / peakTime);
    if (t <= fallTime) return peakColor;
    return engine::Color::Lerp(peakColor, restColor, (t - fallTime) / (duration - fallTime));
}

void HittedFlashEffect::Trigger() {
    const float now = engine::Time::time();
    // The idle value -1 skips the wait, so a trigger right after Stop is accepted.
    if (lastTriggerTime > 0 && now - lastTriggerTime < restartableTime) return;
    lastTriggerTime = now;
    frameAfterPeak = 0;
    if (!targetRenderer) return;
    SetEnabled(true);
    ApplyColor(restColor);
}

void HittedFlashEffect::OnFrame() {
    if (!targetRenderer) {
        SetEnabled(false);
        return;
    }
    if (lastTriggerTime < 0) {  // enabled without a trigger (as authored): rest, not a flash
        Stop();
        return;
    }
    float t = engine::Time::time() - lastTriggerTime;
    if (t > duration && frameAfterPeak >= minPeakFrame) {
        Stop();
        return;
    }
    // If the first frame comes 0.3 s after the trigger, t is held at 0.05 and white is drawn; the
    // next frame stops the flash.
    if (frameAfterPeak < minPeakFrame) t = std::min(t, fallTime);  // the peak is drawn at least once
    if (t >= peakTime) ++frameAfterPeak;
    ApplyColor(GetColorOfTime(t));
}

void HittedFlashEffect::Stop() {
    lastTriggerTime = -1;
    if (targetRenderer) ApplyColor(restColor);
    SetEnabled(false);
}

void HittedFlashEffect::ApplyColor(const engine::Color& color) {
    engine::Renderer* r = targetRenderer.Get();
    if (!r) return;
    // Read first so that writing the block back keeps the renderer's other properties.
    r->GetPropertyBlock(propBlock);
    if (!propertyName.empty()) {
        propBlock.SetColor(propertyName, color);
    } else {
        for (const char* name : defaultPropertyNames) propBlock.SetColor(name, color);
    }
    r->SetPropertyBlock(propBlock);
}

}  // namespace Zestrun
