#pragma once
// AnimationMixer and AnimatorPlayState — authored data for assembling
// animation sets in the editor; the running game only loads them.

#include "engine/core/reflect/Reflection.h"
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"

struct AnimationMixerEntry {
    BD_REFLECT_RECORD(AnimationMixerEntry)
    engine::Ref<engine::Animation> targetAnimClips;          // the set being assembled
    engine::Ref<engine::Animation> sourceAnimClips;          // the set it takes clips from
    std::vector<std::string> excludeSourceClipName;          // clips of the source left out
    std::vector<engine::Ref<engine::AnimationClip>> additionClips;       // clips added as they are
    std::vector<engine::Ref<engine::Animation>> additionAnimations;      // sets added whole
    std::vector<std::string> excludeAdditionClipName;        // clips of those sets left out
    std::string defaultClipNameB = "Take 001";               // default clip of the result
};

class AnimationMixer : public engine::Component {
    BD_REFLECT_OBJECT(AnimationMixer)
public:
    std::vector<AnimationMixerEntry> animationMixArray;  // one entry per assembled set
};

class AnimatorPlayState : public engine::Component {
    BD_REFLECT_OBJECT(AnimatorPlayState)
};
