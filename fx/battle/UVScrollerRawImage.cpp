/*
 * Moves a raw image's texture rectangle by an offset computed afresh each frame from the real-time
 * clock, not added up. Stopping therefore freezes the picture, and playing again jumps to where
 * the clock says it should be.
 */
#include "fx/battle/UVScrollerRawImage.h"

#include <cmath>

#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/ui/RawImage.h"

BD_REGISTER_TYPE(UVScrollerRawImage)

void UVScrollerRawImage::Reflect(engine::TypeBuilder<UVScrollerRawImage>& type) {
    type.Base<engine::Component>()
        .Field("play", &UVScrollerRawImage::play)
        .Field("uscrollSpeed", &UVScrollerRawImage::uscrollSpeed)
        .Field("vscrollSpeed", &UVScrollerRawImage::vscrollSpeed)
        .Field("playOnAwake", &UVScrollerRawImage::playOnAwake)
        .Method("Play", &UVScrollerRawImage::Play)
        .Method("Stop", &UVScrollerRawImage::Stop)
        .Method("Reset", &UVScrollerRawImage::Reset);
}

namespace {
// t wrapped into [0, length); 0 for an empty length.
float Repeat(float t, float length) {
    // Zero, negative or NaN lengths and non-finite t end here, before the division.
    if (!(length > 0) || !std::isfinite(t)) return 0;
    // Rounding down keeps negative speeds in range: with length 1, 2.5 gives 0.5 and -0.25 gives
    // 0.75.
    return t - std::floor(t / length) * length;
}
}  // namespace

void UVScrollerRawImage::OnCreated() { image = gameObject()->GetComponent<engine::RawImage>(); }

// This overwrites play, so a Play() made before the start is lost unless playOnAwake is set.
void UVScrollerRawImage::OnStarted() { play = playOnAwake; }

void UVScrollerRawImage::Reset() {
    engine::RawImage* raw = image.Get();
    if (!raw) return;
    const engine::Rect r = raw->uvRect();
    raw->SetUVRect(engine::Rect(0, 0, r.width, r.height));
}

void UVScrollerRawImage::OnFrame() {
    engine::RawImage* raw = image.Get();
    if (!play || !raw) return;
    const engine::Rect r = raw->uvRect();
    const float now = engine::Time::realtimeSinceStartup();
    raw->SetUVRect(engine::Rect(Repeat(now * uscrollSpeed, r.width), Repeat(now * vscrollSpeed, r.height), r.width,
                                r.height));
}
