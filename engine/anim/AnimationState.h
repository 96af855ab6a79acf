#pragma once
// engine::AnimationState — one clip's playback inside a legacy Animation:
// time, speed, weight, enabled, wrap mode and layer, read and set by game
// code through Animation::GetState / operator[].
//
// A state is owned by its Animation and lives until the clip is removed or
// the component is destroyed; do not keep its pointer across frames.

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/core/object/Ref.h"

namespace engine {

class Transform;

// A transform a layered state is meant to move (with its children when
// `recursive`). Kept as the state's setting for game code and tools; the
// mixer blends whole clips and does not mask by it.
struct MixingTransform {
    Ref<Transform> transform;  // tests false once the transform is gone
    bool recursive = true;     // its children too
};

class AnimationState {
public:
    AnimationState(std::string name, AnimationClip* clip);

    const std::string& name() const { return m_Name; }
    AnimationClip* clip() const { return m_Clip.Get(); }

    // Playback time in seconds; a looping clip's keeps growing with its loops.
    float time() const { return static_cast<float>(m_Time); }
    void SetTime(float t) { m_Time = t; }
    float normalizedTime() const;
    void SetNormalizedTime(float t);
    float length() const;
    float speed() const { return m_Speed; }
    void SetSpeed(float s) { m_Speed = s; }
    float weight() const { return m_Weight; }
    void SetWeight(float w) {
        m_Weight = w;
        m_Fading = false;
    }
    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool on);
    // The state's own wrap mode; Default follows the clip's.
    WrapMode wrapMode() const;
    void SetWrapMode(WrapMode mode) { m_WrapMode = mode; }
    int layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }
    // Adds `mix` (null is refused with a warning and false) to the state's
    // mixing transforms; adding one already there updates its `recursive`.
    bool AddMixingTransform(Transform* mix, bool recursive = true);
    const std::vector<MixingTransform>& mixingTransforms() const { return m_MixingTransforms; }

private:
    friend class Animation;
    std::string m_Name;                    // the name it is played by
    Ref<AnimationClip> m_Clip;             // tests false once the clip is unloaded
    double m_Time = 0;                     // playback seconds, unwrapped
    float m_Speed = 1;                     // time factor
    float m_Weight = 0;                    // blend weight 0-1
    bool m_Enabled = false;                // playing
    bool m_Fresh = false;                  // first step after a start: an event at the start time fires
    WrapMode m_WrapMode = WrapMode::Default;  // Default: the clip's
    int m_Layer = 0;                       // Play and CrossFade stop or fade only states of their layer
    bool m_Fading = false;                 // a cross-fade drives the weight
    float m_FadeFrom = 0;                  // weight when the fade began
    float m_FadeTo = 0;                    // weight it ends at
    float m_FadeLength = 0;                // seconds the fade lasts
    float m_FadeElapsed = 0;               // seconds of it gone
    ResolvedCurves m_Curves;               // curve targets on the animated object
    std::vector<MixingTransform> m_MixingTransforms;  // the transforms it is meant to move, in adding order
};

}  // namespace engine
