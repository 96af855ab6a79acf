/*
 * Draws the control group for one clip and drives that clip's AnimationState from it. Each OnGui
 * call looks the component and the state up again, so nothing is held if the clip goes missing.
 * The shown time flows in two directions: in pause mode the slider writes it into the state,
 * otherwise the state supplies it and the slider only shows it.
 */
#include "debug/AnimationViewer.h"

#include "engine/anim/Animation.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/gui/GUI.h"
#include "foundation/text/CompositeFormat.h"

BD_REGISTER_TYPE(AnimationViewer)

using engine::GUI;

void AnimationViewer::Reflect(engine::TypeBuilder<AnimationViewer>& type) {
    type.Base<engine::Component>()
        .Field("animName", &AnimationViewer::animName)
        .Field("playSpeed", &AnimationViewer::playSpeed)
        .Field("uiOffset", &AnimationViewer::uiOffset)
        .Field("playButtonRect", &AnimationViewer::playButtonRect)
        .Field("pauseButtonRect", &AnimationViewer::pauseButtonRect)
        .Field("loopButtonRect", &AnimationViewer::loopButtonRect)
        .Field("timeSliderStdRect", &AnimationViewer::timeSliderStdRect)
        .Field("timeSliderMinWidth", &AnimationViewer::timeSliderMinWidth)
        .Field("timeSliderStdTime", &AnimationViewer::timeSliderStdTime)
        .Field("timeLabelRect", &AnimationViewer::timeLabelRect)
        .Field("zLabelRect", &AnimationViewer::zLabelRect)
        .Field("pauseMode", &AnimationViewer::pauseMode)
        .Field("loopMode", &AnimationViewer::loopMode);
}

float AnimationViewer::SliderWidth(float length) const {
    const float full = timeSliderStdRect.width;
    // The negated test also sends a NaN length to the full width, and a timeSliderStdTime of 0
    // returns here for a length of 0, before the division. With the default settings a 1 s clip
    // gets Lerp(16, 500, 0.5) = 258.
    if (!(length < timeSliderStdTime)) return full;
    return engine::Mathf::Lerp(timeSliderMinWidth, full, length / timeSliderStdTime);
}

void AnimationViewer::OnGui() {
    engine::Animation* anim = gameObject()->GetComponent<engine::Animation>();
    engine::AnimationState* state = anim && !animName.empty() ? anim->GetState(animName) : nullptr;
    auto applyWrap = [&] { state->SetWrapMode(loopMode ? engine::WrapMode::Loop : engine::WrapMode::Once); };
    GUI::BeginGroup(uiOffset);
    // The button comes before the state test so that it is drawn without a clip too.
    if (GUI::Button(playButtonRect, "Play") && state) {
        pauseMode = false;
        state->SetSpeed(playSpeed);
        applyWrap();
        anim->Play(animName);
        animTime = 0;
    }
    if (GUI::Button(pauseButtonRect, "Pause") && state) {
        pauseMode = true;
        // Speed 0 holds the clip at its current time; only the Play button sets playSpeed again.
        state->SetSpeed(0);
    }
    const bool loop = GUI::Toggle(loopButtonRect, loopMode, "Loop");
    if (loop != loopMode) {
        loopMode = loop;
        if (state) {
            applyWrap();
            // A clip that has run out under Once needs a new Play to loop, but a paused one is
            // left alone.
            if (!pauseMode && !anim->IsPlaying(animName)) anim->Play(animName);
        }
    }
    if (state) {
        const float length = state->length();
        engine::Rect slider = timeSliderStdRect;
        slider.width = SliderWidth(length);
        if (pauseMode) {
            const float t = GUI::HorizontalSlider(slider, animTime, 0, length);
            if (t != animTime) {
                animTime = t;
                state->SetTime(t);  // the paused state writes its curves at this time in the next step
            }
        } else {
            animTime = state->time();
            // The returned value is ignored, so dragging has no effect during playback.
            GUI::HorizontalSlider(slider, animTime, 0, length);
        }
        GUI::Label(timeLabelRect, CompositeFormat::Format("{0:F3}/{1:F3}", animTime, length));
    }
    GUI::Label(zLabelRect, CompositeFormat::Format("z:{0:F3}", transform()->position().z));
    GUI::EndGroup();
}
