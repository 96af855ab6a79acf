#pragma once
// Zestrun::SmoothProgressBar — a bar whose fill moves smoothly toward a
// target value, shown by the fill's anchors. Values are floats; "normalized"
// means a fraction of the bar (min 0, max 1). The bar sleeps (its per-frame
// step off, the component disabled) once it shows the target when autoSleep
// is on; any change of the target wakes it while the shown value differs,
// and an inactive bar snaps to its target at once. A bar whose min equals
// its max reads full.

#include <cstdint>

#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace Zestrun {

class SmoothProgressBar : public engine::UIBehaviour {
    BD_REFLECT_OBJECT(SmoothProgressBar)
public:
    enum class Direction : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    engine::Ref<engine::RectTransform> m_FillRect;  // the fill whose anchors show the value, or none
    Direction m_direction = Direction::LeftToRight;  // the growth direction
    float m_minValue = 0;                    // value of an empty bar
    float m_maxValue = 1;                    // value of a full bar
    float m_targetValue = 1;                 // where the bar moves (read clamped)
    bool m_isNormalizedSpeed = true;         // m_speed is in bars per second
    float m_speed = 1;                       // speed
    float m_smoothedNormalizedValue = 1;     // the shown fraction
    bool autoSleep = true;                   // stop stepping once the target is shown

    float maxValue() const { return m_maxValue; }
    void SetMaxValue(float v);
    float minValue() const { return m_minValue; }
    void SetMinValue(float v);
    float targetValue() const;
    void SetTargetValue(float v);
    float normalizedTargetValue() const;
    void SetNormalizedTargetValue(float v);
    float speed() const;
    void SetSpeed(float v);
    float normalizedSpeed() const;
    void SetNormalizedSpeed(float v);
    float smoothedNormalizedValue() const;
    void SetSmoothedNormalizedValue(float v);
    float smoothedValue() const;
    void SetSmoothedValue(float v);

    void updateToTarget();

    void OnStarted() override;
    void OnFrame() override;
    virtual void onTargetValueChanged();
    virtual void onSmoothedValueChanged();
    virtual void syncSmoothedValueToUI();
};

void Reflect(engine::EnumBuilder<SmoothProgressBar::Direction>& e);

}  // namespace Zestrun
