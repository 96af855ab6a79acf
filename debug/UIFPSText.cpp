/*
 * Averages per-frame rates over a period of game time and writes the mean, coloured by range, to a
 * UI text. OnFrame gathers and shows; OnStarted only fills in the target.
 */
#include "debug/UIFPSText.h"

#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "foundation/text/CompositeFormat.h"

BD_REGISTER_TYPE(UIFPSText)

void UIFPSText::Reflect(engine::TypeBuilder<UIFPSText>& type) {
    type.Base<engine::Component>()
        .Field("m_FPSText", &UIFPSText::m_FPSText)
        .Field("updateInterval", &UIFPSText::updateInterval);
}

void UIFPSText::OnStarted() {
    if (!m_FPSText) m_FPSText = gameObject()->GetComponent<engine::UIText>();
}

void UIFPSText::OnFrame() {
    const float d = engine::Time::deltaTime();
    if (!(d > 0)) return;  // a paused frame: no rate, the display keeps its value
    timeleft -= d;
    // Dividing the scale by game time gives the real rate: at half speed a 0.02 s frame has d =
    // 0.01, and 0.5 / 0.01 = 50.
    accum += engine::Time::timeScale() / d;
    ++frames;
    if (timeleft > 0) return;
    const float rate = accum / static_cast<float>(frames);
    if (engine::UIText* text = m_FPSText.Get()) {
        text->SetText(CompositeFormat::Format("{0:F2} FPS", rate));
        text->SetColor(rate < 10 ? engine::Color::red : rate < 30 ? engine::Color::yellow : engine::Color::green);
    }
    accum = 0;
    frames = 0;
    // A fresh period starts; any overshoot is dropped.
    timeleft = updateInterval;
}
