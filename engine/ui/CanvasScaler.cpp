/*
 * Turns the screen's size or dpi into a scale factor and hands it, with a matching reference
 * pixels per unit, to the canvas on the same object. Handle picks one virtual handler by mode;
 * each handler gets its factor from ComputeScaleFactor and writes through the two setters.
 * ComputeScaleFactor changes nothing, so it can be called at any time to ask for the factor.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIModule.h"

BD_REGISTER_TYPE(engine::ScaleMode)
BD_REGISTER_TYPE(engine::ScreenMatchMode)
BD_REGISTER_TYPE(engine::PhysicalUnit)
BD_REGISTER_TYPE(engine::CanvasScaler)

namespace engine {

void Reflect(EnumBuilder<ScaleMode>& e) {
    e.Value("ConstantPixelSize", ScaleMode::ConstantPixelSize)
        .Value("ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize)
        .Value("ConstantPhysicalSize", ScaleMode::ConstantPhysicalSize);
}
void Reflect(EnumBuilder<ScreenMatchMode>& e) {
    e.Value("MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight)
        .Value("Expand", ScreenMatchMode::Expand)
        .Value("Shrink", ScreenMatchMode::Shrink);
}
void Reflect(EnumBuilder<PhysicalUnit>& e) {
    e.Value("Centimeters", PhysicalUnit::Centimeters)
        .Value("Millimeters", PhysicalUnit::Millimeters)
        .Value("Inches", PhysicalUnit::Inches)
        .Value("Points", PhysicalUnit::Points)
        .Value("Picas", PhysicalUnit::Picas);
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& type) {
    type.Base<UIBehaviour>()
        .Field("m_UiScaleMode", &CanvasScaler::m_UiScaleMode)
        .Field("m_ScaleFactor", &CanvasScaler::m_ScaleFactor)
        .Field("m_ReferencePixelsPerUnit", &CanvasScaler::m_ReferencePixelsPerUnit)
        .Field("m_ReferenceResolution", &CanvasScaler::m_ReferenceResolution)
        .Field("m_ScreenMatchMode", &CanvasScaler::m_ScreenMatchMode)
        .Field("m_MatchWidthOrHeight", &CanvasScaler::m_MatchWidthOrHeight)
        .Field("m_PhysicalUnit", &CanvasScaler::m_PhysicalUnit)
        .Field("m_FallbackScreenDPI", &CanvasScaler::m_FallbackScreenDPI)
        .Field("m_DefaultSpriteDPI", &CanvasScaler::m_DefaultSpriteDPI);
}

namespace {

// Units of each physical unit in one inch.
float PerInch(PhysicalUnit unit) {
    switch (unit) {
        case PhysicalUnit::Centimeters: return 2.54f;
        case PhysicalUnit::Millimeters: return 25.4f;
        case PhysicalUnit::Inches: return 1.0f;
        case PhysicalUnit::Points: return 72.0f;
        case PhysicalUnit::Picas: return 6.0f;
    }
    return 1.0f;
}

}  // namespace

float CanvasScaler::ComputeScaleFactor() const {
    switch (m_UiScaleMode) {
        case ScaleMode::ConstantPixelSize: return m_ScaleFactor;
        case ScaleMode::ScaleWithScreenSize: {
            const Vector2 screen = UIModule::ScreenSize();
            // A reference axis of zero or less gives the neutral ratio 1 instead of a division by
            // zero. Expand and Shrink still compare that 1 with the other axis: with a ratio of 2
            // there, Expand gives 1 and Shrink gives 2.
            const float rx = m_ReferenceResolution.x > 0 ? screen.x / m_ReferenceResolution.x : 1.0f;
            const float ry = m_ReferenceResolution.y > 0 ? screen.y / m_ReferenceResolution.y : 1.0f;
            switch (m_ScreenMatchMode) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    // The field is public, and a weight outside 0..1 would extrapolate past both
                    // ratios instead of blending them.
                    const float t = std::clamp(m_MatchWidthOrHeight, 0.0f, 1.0f);
                    // With an 800x600 reference on a 1600x600 screen the ratios are 2 and 1, whose
                    // logs are 1 and 0. A match of 0.5 gives 0.5, and exp2 turns that into about
                    // 1.41, where a plain average would give 1.5.
                    const float log = std::log2(rx) * (1.0f - t) + std::log2(ry) * t;
                    return std::exp2(log);
                }
                // For an 800x600 reference on a 1600x900 screen the ratios are 2 and 1.5. Expand
                // takes 1.5, a canvas about 1067x600 units; Shrink takes 2, a canvas of 800x450.
                case ScreenMatchMode::Expand: return std::min(rx, ry);
                case ScreenMatchMode::Shrink: return std::max(rx, ry);
            }
            return 1.0f;
        }
        case ScaleMode::ConstantPhysicalSize: {
            const float dpi = UIModule::ScreenDpi() > 0 ? UIModule::ScreenDpi() : m_FallbackScreenDPI;
            // Pixels per inch over units per inch leaves pixels per unit: 96 dpi in points is 96 /
            // 72, about 1.33.
            return dpi / PerInch(m_PhysicalUnit);
        }
    }
    return 1.0f;
}

void CanvasScaler::Handle() {
    switch (m_UiScaleMode) {
        case ScaleMode::ConstantPixelSize: HandleConstantPixelSize(); break;
        case ScaleMode::ScaleWithScreenSize: HandleScaleWithScreenSize(); break;
        case ScaleMode::ConstantPhysicalSize: HandleConstantPhysicalSize(); break;
    }
}

void CanvasScaler::HandleConstantPixelSize() {
    // ComputeScaleFactor switches on the mode itself, so the factor follows m_UiScaleMode, not
    // which handler was called.
    SetScaleFactor(ComputeScaleFactor());
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleScaleWithScreenSize() {
    SetScaleFactor(ComputeScaleFactor());
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPhysicalSize() {
    SetScaleFactor(ComputeScaleFactor());
    // Rescaled to the chosen unit by the sprites' dpi, not the screen's, so the result is the same
    // on every screen. The defaults give 100 * 72 / 96 = 75.
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit * PerInch(m_PhysicalUnit) / m_DefaultSpriteDPI);
}

void CanvasScaler::SetScaleFactor(float factor) {
    // The canvas is looked up on each call and no pointer to it is kept; without one on this
    // object the call does nothing.
    if (Canvas* c = gameObject()->GetComponent<Canvas>()) c->SetScaleFactor(factor);
}

void CanvasScaler::SetReferencePixelsPerUnit(float ppu) {
    if (Canvas* c = gameObject()->GetComponent<Canvas>()) c->SetReferencePixelsPerUnit(ppu);
}

}  // namespace engine
