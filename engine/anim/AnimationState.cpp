/*
 * Works out a state's length, normalized time and wrap mode from its clip at each call, with
 * fallbacks for a clip that is gone.
 */
#include "engine/anim/AnimationState.h"

#include "engine/core/app/Log.h"
#include "engine/core/object/Transform.h"

namespace engine {

AnimationState::AnimationState(std::string name, AnimationClip* clip) : m_Name(std::move(name)), m_Clip(clip) {}

float AnimationState::length() const {
    const AnimationClip* c = m_Clip.Get();
    return c ? c->length() : 0.0f;
}

float AnimationState::normalizedTime() const {
    const float len = length();
    // Not wrapped: 3 s into a 2 s clip gives 1.5. A zero length gives 0 instead of a division by
    // zero.
    return len > 0 ? static_cast<float>(m_Time / len) : 0.0f;
}

void AnimationState::SetNormalizedTime(float t) { m_Time = static_cast<double>(t) * length(); }

void AnimationState::SetEnabled(bool on) {
    // Only the change from off to on marks a start; enabling a running state again must not make
    // an event at its current time fire twice.
    if (on && !m_Enabled) m_Fresh = true;
    m_Enabled = on;
}

WrapMode AnimationState::wrapMode() const {
    if (m_WrapMode != WrapMode::Default) return m_WrapMode;
    const AnimationClip* c = m_Clip.Get();
    return c ? c->wrapMode() : WrapMode::Once;
}

bool AnimationState::AddMixingTransform(Transform* mix, bool recursive) {
    if (!mix) {
        Log::Warning("Animation state '" + m_Name + "': AddMixingTransform needs a transform");
        return false;
    }
    for (MixingTransform& m : m_MixingTransforms) {
        if (m.transform.Get() == mix) {
            m.recursive = recursive;
            return true;
        }
    }
    m_MixingTransforms.push_back({Ref<Transform>(mix), recursive});
    return true;
}

}  // namespace engine
