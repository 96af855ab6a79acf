#pragma once
// Animation test pieces: a fresh Application with the animation module, a
// listener whose methods animation events call by name, and clips made in
// code and owned by the asset store.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"

namespace animtest {

// Calls recorded as "Name(argument)@time", time the animation's game time.
std::vector<std::string>& Calls();

class Listener : public engine::Component {
    BD_REFLECT_OBJECT(Listener)
public:
    void Hit() { Record("Hit()"); }
    void Step(int foot) { Record("Step(" + std::to_string(foot) + ")"); }
    void Say(std::string text) { Record("Say(" + text + ")"); }
    void Boom() {
        Record("Boom()");
        if (onBoom) onBoom(*this);
    }
    void Record(const std::string& what);

    float m_Alpha = 0;    // a curve target
    bool m_Shown = false; // a bool curve target
    std::function<void(Listener&)> onBoom;  // what Boom does besides recording
};

engine::AnimationEvent Event(float time, const std::string& method);
// A clip owned by the store (freed with `group` when one is given).
engine::AnimationClip* MakeClip(const std::string& name, float length, engine::WrapMode wrap,
                                std::vector<engine::AnimationEvent> events = {}, const std::string& group = "");

// An object "Walker" with a listener and an Animation holding `clips`, the
// first the default (not played automatically).
engine::Animation* MakeAnimated(const std::vector<engine::AnimationClip*>& clips, Listener*& listener);

class AnimTest : public ::testing::Test {
protected:
    AnimTest();
    ~AnimTest() override;
    // An object with a listener and an Animation holding `clips` (not played automatically).
    engine::Animation* MakeAnimation(const std::vector<engine::AnimationClip*>& clips);
    void Step(double dt) { engine::Application::StepFrame(dt); }
    void Steps(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) Step(dt);
    }
    engine::Application app;
    engine::AnimationModule& anim;
    Listener* listener = nullptr;  // the last made object's listener
};

}  // namespace animtest
