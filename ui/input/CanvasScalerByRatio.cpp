/*
 * Keeps a canvas scaler matched to the screen's shape and the event system's drag threshold
 * matched to its density. Handle sets the threshold first and then runs the engine's update;
 * HandleScaleWithScreenSize picks the side to match before the engine scales by it. Both scaler
 * classes share the ui_input functions, while each has its own static switch and each instance its
 * own skip flag.
 */
#include "ui/input/CanvasScalerByRatio.h"

#include <algorithm>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "ui/input/ZestrunCanvasScalerByRatio.h"

BD_REGISTER_TYPE(CanvasScalarAspectRatio)
BD_REGISTER_TYPE(Zestrun::CanvasScalarAspectRatio)

namespace ui_input {

// At 320 dpi on a 1080 x 1920 screen the raw value is 64 and the limit 216, so the result is 64; a
// reported density of 0 gives 5.
int SuggestDragThreshold() {
    const int t = static_cast<int>(engine::Screen::dpi() * 0.2f);  // truncated toward zero
    const int limit = std::min(engine::Screen::width(), engine::Screen::height()) / 5;
    // A screen under 25 pixels puts the limit below 5: the low bound wins,
    // as Mathf::Clamp orders it (std::clamp is undefined there).
    return engine::Mathf::Clamp(t, 5, limit);
}

// The early return leaves skip unset, which is what allows a retry. On Android skip is set even
// when adjust is false, so turning the switch on later does not reach that scaler.
void AdjustDragThreshold(bool adjust, bool& skip) {
    engine::EventSystem* es = engine::EventSystem::current();
    if (!es) return;
    if (adjust) es->SetPixelDragThreshold(SuggestDragThreshold());
    if (engine::Application::platform() == engine::RuntimePlatform::Android) skip = true;
}

// Products replace the division of aspects, so a zero height is harmless. For a 1280 x 720
// reference, 1920 x 1080 ties and gives 1, while 1024 x 768 compares 737280 with 983040 and gives
// 0.
float WidthOrHeightMatch(engine::Vector2 reference, int width, int height) {
    return reference.y * static_cast<float>(width) >= reference.x * static_cast<float>(height) ? 1.0f : 0.0f;
}

}  // namespace ui_input

engine::Static<bool> CanvasScalarAspectRatio::adjustDragThreshold{true};
engine::Static<bool> Zestrun::CanvasScalarAspectRatio::adjustDragThreshold{true};

void CanvasScalarAspectRatio::Reflect(engine::TypeBuilder<CanvasScalarAspectRatio>& type) {
    type.Base<engine::CanvasScaler>().Field("skipAdjustDragThreshold", &CanvasScalarAspectRatio::skipAdjustDragThreshold);
}

void CanvasScalarAspectRatio::Handle() {
    if (!skipAdjustDragThreshold) ui_input::AdjustDragThreshold(*adjustDragThreshold, skipAdjustDragThreshold);
    engine::CanvasScaler::Handle();
}

void CanvasScalarAspectRatio::HandleScaleWithScreenSize() {
    // Overwrites any authored match value on each call, and must come before the base call.
    m_MatchWidthOrHeight =
        ui_input::WidthOrHeightMatch(m_ReferenceResolution, engine::Screen::width(), engine::Screen::height());
    engine::CanvasScaler::HandleScaleWithScreenSize();
}

namespace Zestrun {

void CanvasScalarAspectRatio::Reflect(engine::TypeBuilder<CanvasScalarAspectRatio>& type) {
    type.Base<engine::CanvasScaler>().Field("skipAdjustDragThreshold", &CanvasScalarAspectRatio::skipAdjustDragThreshold);
}

void CanvasScalarAspectRatio::Handle() {
    if (!skipAdjustDragThreshold) ui_input::AdjustDragThreshold(*adjustDragThreshold, skipAdjustDragThreshold);
    engine::CanvasScaler::Handle();
}

void CanvasScalarAspectRatio::HandleScaleWithScreenSize() {
    m_MatchWidthOrHeight =
        ui_input::WidthOrHeightMatch(m_ReferenceResolution, engine::Screen::width(), engine::Screen::height());
    engine::CanvasScaler::HandleScaleWithScreenSize();
}

}  // namespace Zestrun
