#pragma once
// engine::CanvasScaler — sets its root canvas's scale factor in the canvas
// update, before the root rect is placed.
//
// Constant pixel size uses `scaleFactor`. Scale with screen size compares
// the screen with the reference resolution: "match width or height" blends
// the two ratios in log space (match 0 = width, 1 = height), so 2x wider and
// 2x taller halfway gives 2, not 2.5; expand takes the smaller ratio (the
// whole reference area stays visible), shrink the larger. Constant
// physical size turns the screen dpi (or the fallback when it is 0) into
// canvas units of the chosen physical unit.

#include "engine/ui/UIBehaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
enum class PhysicalUnit : int32_t { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };
void Reflect(EnumBuilder<ScaleMode>& e);
void Reflect(EnumBuilder<ScreenMatchMode>& e);
void Reflect(EnumBuilder<PhysicalUnit>& e);

class CanvasScaler : public UIBehaviour {
    BD_REFLECT_OBJECT(CanvasScaler)
public:
    ScaleMode m_UiScaleMode = ScaleMode::ConstantPixelSize;                 // how the factor is chosen
    float m_ScaleFactor = 1.0f;                                            // constant pixel size factor
    float m_ReferencePixelsPerUnit = 100.0f;                               // sprite pixels per unit
    Vector2 m_ReferenceResolution{800, 600};                               // the designed-for screen
    ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;  // how ratios combine
    float m_MatchWidthOrHeight = 0.0f;                                     // 0 width .. 1 height, log space
    PhysicalUnit m_PhysicalUnit = PhysicalUnit::Points;                    // unit of physical size
    float m_FallbackScreenDPI = 96.0f;                                     // dpi when the screen gives 0
    float m_DefaultSpriteDPI = 96.0f;                                      // dpi sprites were drawn for

    // Chooses and sets the factor (the canvas update calls it).
    virtual void Handle();
    // The factor the current mode gives (what Handle sets).
    float ComputeScaleFactor() const;

protected:
    virtual void HandleConstantPixelSize();
    virtual void HandleScaleWithScreenSize();
    virtual void HandleConstantPhysicalSize();
    // Sets the canvas's factor and reference pixels per unit.
    void SetScaleFactor(float factor);
    void SetReferencePixelsPerUnit(float ppu);
};

}  // namespace engine
