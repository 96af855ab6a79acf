/*
 * Registers the three types with the reflection system and binds their fields to the names used
 * when authored data is loaded; there is no run-time behaviour here.
 */
#include "combat/anim/AnimationMixer.h"

BD_REGISTER_TYPE(AnimationMixerEntry)
BD_REGISTER_TYPE(AnimationMixer)
BD_REGISTER_TYPE(AnimatorPlayState)

void AnimationMixerEntry::Reflect(engine::TypeBuilder<AnimationMixerEntry>& type) {
    // The entry is a record without a base, held by value in animationMixArray.
    type.Field("targetAnimClips", &AnimationMixerEntry::targetAnimClips)
        .Field("sourceAnimClips", &AnimationMixerEntry::sourceAnimClips)
        .Field("excludeSourceClipName", &AnimationMixerEntry::excludeSourceClipName)
        .Field("additionClips", &AnimationMixerEntry::additionClips)
        .Field("additionAnimations", &AnimationMixerEntry::additionAnimations)
        .Field("excludeAdditionClipName", &AnimationMixerEntry::excludeAdditionClipName)
        .Field("defaultClipNameB", &AnimationMixerEntry::defaultClipNameB);
}

void AnimationMixer::Reflect(engine::TypeBuilder<AnimationMixer>& type) {
    type.Base<engine::Component>().Field("animationMixArray", &AnimationMixer::animationMixArray);
}

// No field of its own: the component carries nothing beyond its base.
void AnimatorPlayState::Reflect(engine::TypeBuilder<AnimatorPlayState>& type) { type.Base<engine::Component>(); }
