/*
 * Animates a fill fraction toward a target and writes it into the anchors of a fill rectangle. The
 * setters for the range and the target end in onTargetValueChanged, which either snaps the bar or
 * enables the component so that OnFrame can step it. Steps, snaps and direct writes of the shown
 * value all pass through onSmoothedValueChanged, which redraws the fill. The shown position is
 * stored only as a fraction, so values in bar units are worked out from the current minimum and
 * maximum.
 */
#include "ui/widgets/SmoothProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"

BD_REGISTER_TYPE(Zestrun::SmoothProgressBar::Direction)
BD_REGISTER_TYPE(Zestrun::SmoothProgressBar)

namespace Zestrun {

void Reflect(engine::EnumBuilder<SmoothProgressBar::Direction>& e) {
    using D = SmoothProgressBar::Direction;
    e.Value("LeftToRight", D::LeftToRight)
        .Value("RightToLeft", D::RightToLeft)
        .Value("BottomToTop", D::BottomToTop)
        .Value("TopToBottom", D::TopToBottom);
}

void SmoothProgressBar::Reflect(engine::TypeBuilder<SmoothProgressBar>& type) {
    type.Base<engine::UIBehaviour>()
        .Field("m_FillRect", &SmoothProgressBar::m_FillRect)
        .Field("m_direction", &SmoothProgressBar::m_direction)
        .Field("m_minValue", &SmoothProgressBar::m_minValue)
        .Field("m_maxValue", &SmoothProgressBar::m_maxValue)
        .Field("m_targetValue", &SmoothProgressBar::m_targetValue)
        .Field("m_isNormalizedSpeed", &SmoothProgressBar::m_isNormalizedSpeed)
        .Field("m_speed", &SmoothProgressBar::m_speed)
        .Field("m_smoothedNormalizedValue", &SmoothProgressBar::m_smoothedNormalizedValue)
        .Field("autoSleep", &SmoothProgressBar::autoSleep);
}

void SmoothProgressBar::SetMaxValue(float v) {
    // The shown fraction is kept while the range changes, so the same fill now stands for another
    // value. The target keeps its value, and its fraction is worked out again: a target of 50 is
    // 0.5 with a maximum of 100 but 0.25 with 200.
    m_maxValue = v;
    onTargetValueChanged();
}

void SmoothProgressBar::SetMinValue(float v) {
    m_minValue = v;
    onTargetValueChanged();
}

float SmoothProgressBar::targetValue() const {
    // std::clamp needs its low bound to be no greater than its high one, so the bounds are sorted
    // first. The stored target itself stays unclamped and can come back into effect when the range
    // widens.
    return std::clamp(m_targetValue, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
}

void SmoothProgressBar::SetTargetValue(float v) {
    m_targetValue = v;
    onTargetValueChanged();
}

float SmoothProgressBar::normalizedTargetValue() const {
    // An empty range has no fraction to compute, so it counts as full; the setters and OnFrame use
    // 1 for the same case.
    if (m_minValue == m_maxValue) return 1;
    return std::clamp(engine::Mathf::InverseLerp(m_minValue, m_maxValue, m_targetValue), 0.0f, 1.0f);
}

void SmoothProgressBar::SetNormalizedTargetValue(float v) {
    // Stored in bar units, not as a fraction: with a range of 10 to 30, 0.25 becomes 15, and a
    // later range change moves its fraction.
    m_targetValue = m_minValue + (m_maxValue - m_minValue) * std::clamp(v, 0.0f, 1.0f);
    onTargetValueChanged();
}

float SmoothProgressBar::speed() const { return m_isNormalizedSpeed ? (m_maxValue - m_minValue) * m_speed : m_speed; }

void SmoothProgressBar::SetSpeed(float v) {
    // Number and flag must change together, since the flag decides how OnFrame reads the number.
    m_speed = v;
    m_isNormalizedSpeed = false;
}

float SmoothProgressBar::normalizedSpeed() const {
    if (m_isNormalizedSpeed) return m_speed;
    // The zero for an empty range avoids a division by zero.
    return m_minValue == m_maxValue ? 0.0f : m_speed / (m_maxValue - m_minValue);
}

void SmoothProgressBar::SetNormalizedSpeed(float v) {
    m_speed = v;
    m_isNormalizedSpeed = true;
}

float SmoothProgressBar::smoothedNormalizedValue() const { return std::clamp(m_smoothedNormalizedValue, 0.0f, 1.0f); }

void SmoothProgressBar::SetSmoothedNormalizedValue(float v) {
    // Stored as given; clamping happens on reading. Nothing here enables the component, so a
    // sleeping bar holds this value until its target changes.
    m_smoothedNormalizedValue = v;
    onSmoothedValueChanged();
}

float SmoothProgressBar::smoothedValue() const {
    return m_minValue + (m_maxValue - m_minValue) * smoothedNormalizedValue();
}

void SmoothProgressBar::SetSmoothedValue(float v) {
    m_smoothedNormalizedValue = m_minValue == m_maxValue ? 1.0f : (v - m_minValue) / (m_maxValue - m_minValue);
    onSmoothedValueChanged();
}

void SmoothProgressBar::updateToTarget() {
    // Jumps without animation. OnStarted uses it so that the bar first appears at its target
    // instead of moving there from the authored fraction.
    m_smoothedNormalizedValue = normalizedTargetValue();
    onSmoothedValueChanged();
}

void SmoothProgressBar::OnStarted() { updateToTarget(); }

void SmoothProgressBar::OnFrame() {
    const float dt = engine::Time::deltaTime();
    bool arrived;
    // Each branch steps in the unit of its speed. With a range of 0 to 200 and a frame of 0.1 s, a
    // normalized speed of 0.5 adds 0.05 to the fraction, while an absolute speed of 50 adds 5
    // units, or 0.025.
    if (m_isNormalizedSpeed) {
        const float goal = normalizedTargetValue();
        m_smoothedNormalizedValue = engine::Mathf::MoveTowards(m_smoothedNormalizedValue, goal, dt * normalizedSpeed());
        arrived = m_smoothedNormalizedValue == goal;
    } else {
        const float goal = targetValue();
        const float value = engine::Mathf::MoveTowards(smoothedValue(), goal, dt * speed());
        m_smoothedNormalizedValue =
            m_minValue == m_maxValue ? 1.0f : (value - m_minValue) / (m_maxValue - m_minValue);
        // Compared in bar units, before the conversion to a fraction can add rounding. The exact
        // test relies on MoveTowards ending on the goal itself.
        arrived = value == goal;
    }
    onSmoothedValueChanged();
    // Runs after the redraw, so the last step is on screen before the frame updates stop.
    if (arrived && autoSleep) SetEnabled(false);
}

void SmoothProgressBar::onTargetValueChanged() {
    // An inactive object gets no frame updates, so the fraction is set at once. An active bar is
    // only enabled here, and OnFrame does the moving.
    if (!gameObject()->activeInHierarchy()) {
        m_smoothedNormalizedValue = normalizedTargetValue();
        onSmoothedValueChanged();
    } else if (m_smoothedNormalizedValue != normalizedTargetValue()) {
        SetEnabled(true);
    }
}

void SmoothProgressBar::onSmoothedValueChanged() { syncSmoothedValueToUI(); }

void SmoothProgressBar::syncSmoothedValueToUI() {
    engine::RectTransform* fill = m_FillRect.Get();
    if (!fill) return;
    const float v = smoothedNormalizedValue();
    // Both anchors are written in each case, so switching direction leaves nothing of the old one
    // behind. At 0.25, LeftToRight spans x from 0 to 0.25 and RightToLeft from 0.75 to 1.
    switch (m_direction) {
        case Direction::LeftToRight:
            fill->SetAnchorMin({0, 0});
            fill->SetAnchorMax({v, 1});
            break;
        case Direction::RightToLeft:
            fill->SetAnchorMin({1 - v, 0});
            fill->SetAnchorMax({1, 1});
            break;
        case Direction::BottomToTop:
            fill->SetAnchorMin({0, 0});
            fill->SetAnchorMax({1, v});
            break;
        case Direction::TopToBottom:
            fill->SetAnchorMin({0, 1 - v});
            fill->SetAnchorMax({1, 1});
            break;
    }
}

}  // namespace Zestrun
