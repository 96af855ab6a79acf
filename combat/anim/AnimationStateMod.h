#pragma once
// AnimationStateMod — adjusts or aliases animation states of a model when it
// starts: a record can add a clip under another name, swap a state for
// another one (keeping the original under "<clip> (original)"), and set a
// state's wrap mode, speed and layer. Applied once per component.

#include "engine/core/reflect/Reflection.h"
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/math/WrapMode.h"

class AnimationStateMod : public engine::Component {
    BD_REFLECT_OBJECT(AnimationStateMod)
public:
    static constexpr const char* OVERWRITTEN_SUFFIX = " (original)";

    struct AnimStateModRec {
        BD_REFLECT_RECORD(AnimStateModRec)
        std::string targetAnimName;                          // the state to change or create
        std::string sourceAnimName;                          // the state whose clip it takes
        bool overwriteTarget = false;                        // replace an existing target state
        engine::WrapMode wrapMode = engine::WrapMode::Default;  // Default (0) leaves it
        float speed = 1;                                     // 0 and 1 leave it
        int32_t layer = 0;                                   // always set

        void apply(engine::Animation* targetAnimationComponent) const;
    };

    engine::Ref<engine::Animation> targetAnimationComponent;  // the model's animation, or the one beside
    std::vector<AnimStateModRec> animModRecs;                 // applied in order
    bool done = false;                                        // applied already

    void OnStarted() override;
    void ApplyAnimationMod(engine::Animation* targetAnim);
};

// Plays every state of an animation component in real time, independent of
// the game speed; the owner calls updateState once per frame.
class AnimationPlayHelper {
public:
    engine::Event<> animationEndEvent;                   // raised once when every non-looping state ended
    std::vector<engine::AnimationState*> animationStateArray;  // states still playing
    bool isPlaying = false;                              // playing
    bool isLoop = false;                                 // states never end
    float lastRealTime = 0;                              // real time of the last update

    void play(engine::Animation* anim, bool loop, const engine::Event<>::Handler& animEndEvent);
    void updateState();
};
