#pragma once
// engine::ClipPlayback — what the legacy Animation and the Animator share:
// mapping playback time to clip time, firing the events a time step
// passed, and writing curves blended by weight.
//
// Playback time is unwrapped: a looping clip's time keeps growing (its
// normalized time counts the loops), so a step from `from` to `to` passes
// events in every loop it crosses. An event fires when its time lies in
// (from, to], or [from, to] on the first step after a start (so an event
// at 0 fires when playing begins). PingPong runs odd loops backwards.
// Events go out in time order; each calls its method by name on every
// component of the animated object (disabled ones too, as messages do).
// After each call the owner is asked whether to go on: an event that
// destroys, disables or deactivates its animator, or quits, ends the step.
//
// Playback times are kept within ±kMaxTime seconds: a time or speed that
// would make one non-finite (NaN, infinite) counts as 0, one beyond the
// bound is clamped to it, and the owner warns the first time it happens
// (SafeTime). LocalTime and FireEvents bound what they are given too, so
// no time ever overflows a loop count.

#include <functional>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/CurveField.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"

namespace engine {

class Component;
class GameObject;

class ClipPlayback {
public:
    static constexpr double kMaxTime = 1e9;  // seconds a playback time may reach either way

    // `time` made safe for playback: non-finite gives 0, beyond ±kMaxTime
    // is clamped. The first change warns, naming the owner ("Animation"
    // and its object's path), and sets `warned`.
    static double SafeTime(double time, bool& warned, const char* kind, const Component& owner);
    // Clip-local time in [0, length] for a playback time.
    static float LocalTime(const AnimationClip& clip, WrapMode wrap, double time);
    // Fires the events passed between `from` and `to` (to >= from).
    // False when `goOn` said stop.
    static bool FireEvents(const AnimationClip& clip, WrapMode wrap, double from, double to, bool includeFrom,
                           GameObject* target, const std::function<bool()>& goOn);
};

// Collects curve values of several weighted clips and writes each field
// once: numbers as the weighted mean, bools and the active flag from the
// heaviest clip (the earlier on ties). A transform's rotation is put
// together per clip (its Euler or quaternion parts over the current
// rotation), and the clips' rotations are blended as rotations, by weight
// along the shorter arc, so a blend of 350 and 10 degrees passes 0.
class CurveMixer {
public:
    // `source` tells the clips apart (a state); one clip's rotation parts
    // make one rotation.
    void Add(const CurveField& field, float value, float weight, const void* source);
    void Write();
    void Clear() {
        m_Entries.clear();
        m_Rotations.clear();
    }

private:
    struct Entry {
        CurveField field;         // the target (a copy: game code run by an
                                  // earlier write may free the state's cache)
        float sum;                // Σ weight × value
        float weight;             // Σ weight
        float best;               // the heaviest clip's value
        float bestWeight;         // its weight
    };
    struct Rotation {
        const void* source;  // the clip's state
        Ref<Transform> transform;  // tests false once a later event destroyed it
        float euler[3];      // Euler parts set (NaN: not set)
        float parts[4];      // quaternion parts set (NaN: not set)
        float weight;        // the clip's weight
    };
    std::vector<Entry> m_Entries;        // one per distinct target
    std::vector<Rotation> m_Rotations;   // one per clip and transform
};

// The curve targets of one clip on one object, resolved once.
struct ResolvedCurves {
    const AnimationClip* clip = nullptr;  // which clip they were resolved for
    std::vector<CurveField> fields;       // one per binding, in order

    void Refresh(const AnimationClip& forClip, GameObject* root);
};

}  // namespace engine
