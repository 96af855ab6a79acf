#pragma once
// engine::AnimatorController — an animator graph as an asset: parameters,
// states (clip, speed, tag) and transitions (conditions, exit time,
// duration), played by engine::Animator.
//
// Rules the graph keeps (checked when its document is read; failures name
// the file and the JSON pointer):
// - state and parameter names are unique and not empty;
// - the default state, and every transition's destination, is a state;
// - every condition names a parameter, with a mode that fits its type
//   (If/IfNot for bools and triggers, Greater/Less for numbers,
//   Equals/NotEqual for integers);
// - durations and exit times are finite and not negative.
// Transitions are tried in order, any-state ones before the current
// state's own; the first whose conditions hold (and whose exit time has
// passed, when it has one) is taken, consuming the triggers it tested.

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/content/assets/Asset.h"
#include "engine/core/object/Ref.h"

namespace engine {

enum class AnimatorControllerParameterType : int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode : int32_t { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
void Reflect(EnumBuilder<AnimatorControllerParameterType>& e);
void Reflect(EnumBuilder<AnimatorConditionMode>& e);

struct AnimatorParameter {
    BD_REFLECT_RECORD(AnimatorParameter)
    std::string name;                                                         // looked up by name or HashOf(name)
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;  // what it holds
    float defaultFloat = 0;                                                   // Float's starting value
    int32_t defaultInt = 0;                                                   // Int's starting value
    bool defaultBool = false;                                                 // Bool's starting value
};

struct AnimatorCondition {
    BD_REFLECT_RECORD(AnimatorCondition)
    std::string parameter;                                  // a parameter's name
    AnimatorConditionMode mode = AnimatorConditionMode::If;  // the test
    float threshold = 0;                                    // compared with numbers
};

struct AnimatorTransition {
    BD_REFLECT_RECORD(AnimatorTransition)
    std::string destination;                    // a state's name
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;                   // waits for the source's normalized time to reach exitTime
    float exitTime = 1;                         // normalized time of the source
    float duration = 0.25f;                     // seconds of the blend into the destination
};

struct AnimatorState {
    BD_REFLECT_RECORD(AnimatorState)
    std::string name;                             // looked up by name or HashOf(name)
    Ref<AnimationClip> clip;                      // what it plays (none: a state that only waits)
    float speed = 1;                              // time factor
    std::string tag;                              // AnimatorStateInfo::IsTag
    std::vector<AnimatorTransition> transitions;  // tried in order
};

class AnimatorController : public Asset {
    BD_REFLECT_OBJECT(AnimatorController)
public:
    // Index of a state or parameter by name hash; -1 when none.
    int FindState(int32_t nameHash) const;
    int FindParameter(int32_t nameHash) const;
    int defaultStateIndex() const { return m_DefaultIndex; }
    int32_t stateHash(int index) const { return m_StateHashes[static_cast<size_t>(index)]; }
    int32_t parameterHash(int index) const { return m_ParameterHashes[static_cast<size_t>(index)]; }

    void SettleContent(std::vector<AssetProblem>& problems) override;
    // Checks and indexes a graph made in code; false (problems logged) when invalid.
    bool Settle();

    std::vector<AnimatorParameter> m_Parameters;           // in authored order
    std::vector<AnimatorState> m_States;                   // in authored order
    std::string m_DefaultState;                            // the state entered first ("" the first state)
    std::vector<AnimatorTransition> m_AnyStateTransitions; // tried before the current state's

private:
    std::vector<int32_t> m_StateHashes;      // HashOf each state name
    std::vector<int32_t> m_ParameterHashes;  // HashOf each parameter name
    int m_DefaultIndex = 0;                  // the default state's index
};

}  // namespace engine
