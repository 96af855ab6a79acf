/*
 * Sets up two looping clips once at start, restricts each to its part of the skeleton and plays
 * both.
 */
#include "debug/TestAdditiveAnimation.h"

#include "engine/anim/Animation.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"

BD_REGISTER_TYPE(TestAdditiveAnimation)

void TestAdditiveAnimation::Reflect(engine::TypeBuilder<TestAdditiveAnimation>& type) {
    type.Base<engine::Component>();
}

void TestAdditiveAnimation::OnStarted() {
    engine::Animation* anim = gameObject()->GetComponent<engine::Animation>();
    if (!anim) {
        engine::Log::Warning("TestAdditiveAnimation on '" + GetName() + "' finds no Animation");
        return;
    }
    struct Mix {
        const char* path;
        bool recursive;
    };
    auto layer = [&](const char* clip, int index, std::initializer_list<Mix> mixes) {
        engine::AnimationState* state = anim->GetState(clip);
        // A missing clip is passed over without a message, while a missing transform is logged and
        // the remaining ones are still added.
        if (!state) return;
        state->SetLayer(index);
        state->SetWrapMode(engine::WrapMode::Loop);
        for (const Mix& m : mixes) {
            engine::Transform* t = transform()->Find(m.path);
            if (!t) {
                engine::Log::Warning("TestAdditiveAnimation on '" + GetName() + "' finds no transform " + m.path);
                continue;
            }
            state->AddMixingTransform(t, m.recursive);
        }
    };
    // Reference and Hips are added without their children, which keeps Walk off the spine below
    // the hips; each leg brings its whole subtree.
    layer("Walk", 1,
          {{"Reference", false}, {"Reference/Hips", false}, {"Reference/Hips/LeftUpLeg", true},
           {"Reference/Hips/RightUpLeg", true}});
    layer("L.HitA", 2, {{"Reference/Hips/Spine", true}});
    // The layers are assigned before playing, so the two clips start on separate layers.
    anim->Play("Walk");
    anim->Play("L.HitA");
}
