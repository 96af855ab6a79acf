/*
 * Changes a model's animation states once at start and, separately, plays a whole animation set
 * against the real-time clock. OnStarted picks the animation component and runs the records
 * through apply in list order, so a later record sees the clips added and the names changed by
 * earlier ones; done then blocks a second start. The play helper copies the state list in play,
 * and updateState drives those states until the list is empty and raises the end event.
 */
#include "combat/anim/AnimationStateMod.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(AnimationStateMod)
BD_REGISTER_TYPE(AnimationStateMod::AnimStateModRec)

// The arena's templates name the same component and record in Zestrun.
void AnimationStateMod::AnimStateModRec::Reflect(engine::TypeBuilder<AnimStateModRec>& type) {
    type.AlsoNamed("Zestrun::AnimationStateMod::AnimStateModRec")
        .Field("targetAnimName", &AnimStateModRec::targetAnimName)
        .Field("sourceAnimName", &AnimStateModRec::sourceAnimName)
        .Field("overwriteTarget", &AnimStateModRec::overwriteTarget)
        .Field("wrapMode", &AnimStateModRec::wrapMode)
        .Field("speed", &AnimStateModRec::speed)
        .Field("layer", &AnimStateModRec::layer);
}

void AnimationStateMod::Reflect(engine::TypeBuilder<AnimationStateMod>& type) {
    type.AlsoNamed("Zestrun::AnimationStateMod")
        .Base<engine::Component>()
        .Field("targetAnimationComponent", &AnimationStateMod::targetAnimationComponent)
        .Field("animModRecs", &AnimationStateMod::animModRecs)
        .Field("done", &AnimationStateMod::done);
}

void AnimationStateMod::AnimStateModRec::apply(engine::Animation* anim) const {
    if (!anim) return;
    engine::AnimationState* state = targetAnimName.empty() ? nullptr : anim->GetState(targetAnimName);
    if (!targetAnimName.empty() && !sourceAnimName.empty()) {
        engine::AnimationState* source = anim->GetState(sourceAnimName);
        engine::AnimationClip* clip = source ? source->clip() : nullptr;
        if (clip) {
            if (!state) {
                anim->AddClip(clip, targetAnimName);
                state = anim->GetState(targetAnimName);
            } else if (overwriteTarget && sourceAnimName != targetAnimName) {
                // Both states move under their new names with their own
                // settings: the target becomes "<its clip> (original)" and the
                // source takes the target's name.
                engine::AnimationClip* old = state->clip();
                // The target is renamed first to free its name for the source. With target Walk on
                // clip WalkA and source Run, Walk becomes "WalkA (original)" and Run becomes Walk;
                // the lookup that follows then returns the former Run, which gets the settings
                // below.
                anim->RenameState(targetAnimName, (old ? old->GetName() : targetAnimName) + OVERWRITTEN_SUFFIX);
                anim->RenameState(sourceAnimName, targetAnimName);
                state = anim->GetState(targetAnimName);
            }
        }
    }
    // Reached with null when the target name is empty, or when the target does not exist and no
    // source clip could supply it.
    if (!state) return;
    if (wrapMode != engine::WrapMode::Default) state->SetWrapMode(wrapMode);
    if (speed != 0 && speed != 1) state->SetSpeed(speed);
    state->SetLayer(layer);
}

void AnimationStateMod::OnStarted() {
    if (done) return;
    engine::Animation* anim = targetAnimationComponent ? targetAnimationComponent.Get()
                                                       : gameObject()->GetComponent<engine::Animation>();
    if (anim) ApplyAnimationMod(anim);
}

void AnimationStateMod::ApplyAnimationMod(engine::Animation* targetAnim) {
    for (const AnimStateModRec& rec : animModRecs) rec.apply(targetAnim);
    done = true;
}

void AnimationPlayHelper::play(engine::Animation* anim, bool loop, const engine::Event<>::Handler& animEndEvent) {
    lastRealTime = engine::Time::realtimeSinceStartup();
    isPlaying = true;
    isLoop = loop;
    animationEndEvent.Clear();
    animationEndEvent.Add(animEndEvent);
    animationStateArray.clear();
    // With a null animation the list stays empty, so the next updateState ends at once and raises
    // the event, even when looping.
    if (anim)
        for (engine::AnimationState* s : anim->states()) animationStateArray.push_back(s);
}

void AnimationPlayHelper::updateState() {
    if (!isPlaying) return;
    const float now = engine::Time::realtimeSinceStartup();
    const float passed = now - lastRealTime;
    // Walks from the end because finished states are erased on the way.
    for (size_t i = animationStateArray.size(); i-- > 0;) {
        engine::AnimationState* s = animationStateArray[i];
        s->SetWeight(1);
        s->SetEnabled(true);
        // Real time drives the clip: 0.5 s since the last call moves it 0.5 s on, even with the
        // game paused.
        s->SetTime(s->time() + passed);
        if (s->time() >= s->length() && !isLoop) animationStateArray.erase(animationStateArray.begin() + static_cast<long>(i));
    }
    if (animationStateArray.empty()) {
        // Cleared before the event, so handlers already see playback as finished.
        isPlaying = false;
        animationEndEvent.Invoke();
    }
    lastRealTime = now;
}
