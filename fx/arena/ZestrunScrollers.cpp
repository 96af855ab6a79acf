/*
 * Animates textures by moving what part of them is shown: a material offset in UVScroller, and a
 * raw image's UV rectangle in the other two. The scrollers compute their offset afresh from the
 * real-time clock through Scrolled instead of adding up steps, so skipped frames or a pause cause
 * no drift. TextureSheetAnimation instead adds up scaled frame time and turns a curve value into a
 * tile. UsableInterval is shared with the wiggle components.
 */
#include "fx/arena/ZestrunScrollers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"

BD_REGISTER_TYPE(Zestrun::UVScroller)
BD_REGISTER_TYPE(Zestrun::UVScrollerRawImage)
BD_REGISTER_TYPE(Zestrun::TextureSheetAnimation)

namespace Zestrun {

void UVScroller::Reflect(engine::TypeBuilder<UVScroller>& type) {
    type.Base<engine::Component>()
        .Field("meshRenderer", &UVScroller::meshRenderer)
        .Field("uscrollSpeed", &UVScroller::uscrollSpeed)
        .Field("vscrollSpeed", &UVScroller::vscrollSpeed)
        .Field("autoEnableFlag", &UVScroller::autoEnableFlag)
        .Field("num", &UVScroller::num)
        .Field("play", &UVScroller::play)
        .Method("Play", &UVScroller::Play)
        .Method("Stop", &UVScroller::Stop);
}

void UVScrollerRawImage::Reflect(engine::TypeBuilder<UVScrollerRawImage>& type) {
    type.Base<engine::Component>()
        .Field("play", &UVScrollerRawImage::play)
        .Field("uscrollSpeed", &UVScrollerRawImage::uscrollSpeed)
        .Field("vscrollSpeed", &UVScrollerRawImage::vscrollSpeed)
        .Field("framesInterval", &UVScrollerRawImage::framesInterval)
        .Method("Play", &UVScrollerRawImage::Play)
        .Method("Stop", &UVScrollerRawImage::Stop)
        .Method("Reset", &UVScrollerRawImage::Reset);
}

void TextureSheetAnimation::Reflect(engine::TypeBuilder<TextureSheetAnimation>& type) {
    type.Base<engine::Component>()
        .Field("m_TextureSheet", &TextureSheetAnimation::m_TextureSheet)
        .Field("m_Tiles", &TextureSheetAnimation::m_Tiles)
        .Field("m_FrameOverTime", &TextureSheetAnimation::m_FrameOverTime);
}

// The result is at least 1, so callers can use it as a divisor in a remainder. `warned` belongs to
// the caller and must outlive the call, or the warning would repeat every frame.
int32_t UsableInterval(int32_t interval, bool& warned, const engine::Component& owner) {
    if (interval >= 1) return interval;
    if (!warned) {
        warned = true;
        engine::Log::Warning(owner.DescribeForLog() + ": a frame interval of " + std::to_string(interval) +
                             " is below 1 and counts as 1");
    }
    return 1;
}

namespace {
// The real time since start-up x speed, wrapped into 0..1.
float Scrolled(float speed) { return engine::Mathf::Repeat(engine::Time::realtimeSinceStartup() * speed, 1.0f); }
}  // namespace

void UVScroller::OnStarted() {
    if (!meshRenderer) meshRenderer = gameObject()->GetComponent<engine::Renderer>();
    engine::Renderer* r = meshRenderer.Get();
    if (!r) return;
    engine::Material* shared = r->sharedMaterial();
    engine::Camera* main = engine::Camera::main();
    // The depth flag is OR-ed in, which keeps modes that others have already asked of the camera.
    if (shared && shared->shader() && shared->shader()->isSupported() && main)
        main->depthTextureMode |= engine::DepthTextureMode::Depth;
    const std::vector<engine::Material*> own = r->materials();
    // With two materials, num 1 picks the second, while num 2 or -2 picks none and OnFrame then
    // does nothing.
    if (num == -1) material = own.empty() ? nullptr : own.front();
    else material = num >= 0 && static_cast<size_t>(num) < own.size() ? own[static_cast<size_t>(num)] : nullptr;
}

void UVScroller::OnFrame() {
    engine::Material* m = material.Get();
    if (!play || !m) return;
    // A speed of 0 leaves that axis at its present offset instead of resetting it. At speed 0.1,
    // 12.5 seconds after start-up gives 1.25, wrapped to 0.25.
    if (uscrollSpeed != 0) uvoffset.x = Scrolled(uscrollSpeed);
    if (vscrollSpeed != 0) uvoffset.y = Scrolled(vscrollSpeed);
    m->SetTextureOffset("_MainTex", uvoffset);
}


void UVScrollerRawImage::OnCreated() {
    image = gameObject()->GetComponent<engine::RawImage>();
    // Keeps the image's starting corner but sets width and height to 1, so the first scroll write
    // replaces any authored size.
    if (engine::RawImage* raw = image.Get()) tmpRect = engine::Rect(raw->uvRect().x, raw->uvRect().y, 1, 1);
}

void UVScrollerRawImage::Reset() {
    // Writes to the image alone. tmpRect is untouched, so the next scroll write replaces this
    // rectangle.
    if (engine::RawImage* raw = image.Get()) raw->SetUVRect(engine::Rect(0, 0, 0.5f, 1));
}

void UVScrollerRawImage::OnFrame() {
    engine::RawImage* raw = image.Get();
    if (!play || !raw) return;
    ++frames;
    // Frames count only while playing. With an interval of 5 the fifth counted frame writes and
    // the count starts over; a longer interval makes the motion coarser, not slower.
    if (frames < UsableInterval(framesInterval, m_WarnedInterval, *this)) return;
    frames = 0;
    if (uscrollSpeed != 0) tmpRect.x = Scrolled(uscrollSpeed);
    if (vscrollSpeed != 0) tmpRect.y = Scrolled(vscrollSpeed);
    raw->SetUVRect(tmpRect);
}

void TextureSheetAnimation::OnCreated() {
    m_RawImage = gameObject()->GetComponent<engine::RawImage>();
    // The sheet is put on the image only here, so assigning another m_TextureSheet later does not
    // change the texture shown.
    if (engine::RawImage* raw = m_RawImage.Get(); raw && m_TextureSheet) raw->SetTexture(m_TextureSheet.Get());
}

void TextureSheetAnimation::OnFrame() {
    // Time advances before the checks, so the animation's clock runs even while the image or sheet
    // is absent.
    m_CurPlayTime += engine::Time::deltaTime();
    engine::RawImage* raw = m_RawImage.Get();
    if (!raw || !m_TextureSheet) return;
    const float value = m_FrameOverTime.Evaluate(m_CurPlayTime);
    // Fractions are cut off, so 4.9 columns count as 4, and values below 1 count as 1. The finite
    // test comes first because converting NaN or infinity to int is undefined.
    const int columns = std::isfinite(m_Tiles.x) ? std::max(1, static_cast<int>(m_Tiles.x)) : 1;
    const int rows = std::isfinite(m_Tiles.y) ? std::max(1, static_cast<int>(m_Tiles.y)) : 1;
    // Multiplied in 64 bits, since columns times rows could overflow an int.
    const int64_t tiles = static_cast<int64_t>(columns) * rows;
    const double wanted = std::isfinite(value) ? std::floor(static_cast<double>(value)) : 0.0;
    // Flooring wraps negative values forward as well. On a sheet of 4 x 2 tiles, 9.7 becomes tile
    // 1 and -1 becomes tile 7.
    const double wrapped = wanted - std::floor(wanted / static_cast<double>(tiles)) * static_cast<double>(tiles);
    // For very large curve values the rounding in the wrap can land outside the sheet; the clamp
    // keeps the index valid.
    const int64_t tile = std::clamp<int64_t>(static_cast<int64_t>(wrapped), 0, tiles - 1);
    const int column = static_cast<int>(tile % columns), row = static_cast<int>(tile / columns);
    // V is measured from the bottom while rows count from the top, hence the 1 minus. Tile 5 of 4
    // x 2 is column 1, row 1, giving the rectangle (0.25, 0, 0.25, 0.5).
    raw->SetUVRect(engine::Rect(static_cast<float>(column) / static_cast<float>(columns),
                                1.0f - static_cast<float>(row + 1) / static_cast<float>(rows), 1.0f / static_cast<float>(columns),
                                1.0f / static_cast<float>(rows)));
}

}  // namespace Zestrun
