/*
 * Checks an animator graph and indexes its names by hash. SettleContent rebuilds both hash tables,
 * picks the default state's index, then tests the transitions against them, so it has to run
 * before FindState or FindParameter can find anything, and again after states, parameters or their
 * names change. It collects problems and carries on, so one pass can report several. Settle runs
 * the same pass for graphs built in code and logs what it found.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <set>

#include "engine/anim/AnimatorHash.h"
#include "engine/core/app/Log.h"

BD_REGISTER_TYPE(engine::AnimatorControllerParameterType)
BD_REGISTER_TYPE(engine::AnimatorConditionMode)
BD_REGISTER_TYPE(engine::AnimatorParameter)
BD_REGISTER_TYPE(engine::AnimatorCondition)
BD_REGISTER_TYPE(engine::AnimatorTransition)
BD_REGISTER_TYPE(engine::AnimatorState)
BD_REGISTER_TYPE(engine::AnimatorController)

namespace engine {

void Reflect(EnumBuilder<AnimatorControllerParameterType>& e) {
    e.Value("Float", AnimatorControllerParameterType::Float)
        .Value("Int", AnimatorControllerParameterType::Int)
        .Value("Bool", AnimatorControllerParameterType::Bool)
        .Value("Trigger", AnimatorControllerParameterType::Trigger);
}

void Reflect(EnumBuilder<AnimatorConditionMode>& e) {
    e.Value("If", AnimatorConditionMode::If)
        .Value("IfNot", AnimatorConditionMode::IfNot)
        .Value("Greater", AnimatorConditionMode::Greater)
        .Value("Less", AnimatorConditionMode::Less)
        .Value("Equals", AnimatorConditionMode::Equals)
        .Value("NotEqual", AnimatorConditionMode::NotEqual);
}

void AnimatorParameter::Reflect(TypeBuilder<AnimatorParameter>& type) {
    type.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
}

void AnimatorCondition::Reflect(TypeBuilder<AnimatorCondition>& type) {
    type.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::Reflect(TypeBuilder<AnimatorTransition>& type) {
    type.Field("destination", &AnimatorTransition::destination)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration);
}

void AnimatorState::Reflect(TypeBuilder<AnimatorState>& type) {
    type.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("tag", &AnimatorState::tag)
        .Field("transitions", &AnimatorState::transitions);
}

// SettleContent spells these field names out in its problem pointers, as in /m_States/2/speed, so
// renaming one here means changing it there too.
void AnimatorController::Reflect(TypeBuilder<AnimatorController>& type) {
    type.Base<Asset>()
        .Field("m_Parameters", &AnimatorController::m_Parameters)
        .Field("m_States", &AnimatorController::m_States)
        .Field("m_DefaultState", &AnimatorController::m_DefaultState)
        .Field("m_AnyStateTransitions", &AnimatorController::m_AnyStateTransitions);
}

// Scans in graph order and returns the first match. The index also fits m_States, because
// SettleContent pushes one hash per state. Until it has run, the table is empty and the answer is
// -1.
int AnimatorController::FindState(int32_t nameHash) const {
    for (size_t i = 0; i < m_StateHashes.size(); ++i)
        if (m_StateHashes[i] == nameHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(int32_t nameHash) const {
    for (size_t i = 0; i < m_ParameterHashes.size(); ++i)
        if (m_ParameterHashes[i] == nameHash) return static_cast<int>(i);
    return -1;
}

namespace {

// Tells whether a condition's mode can test a parameter of this type. Equals and NotEqual take
// integers alone: a Float can be tested with Greater or Less but not for equality. A Trigger is
// tested like a Bool.
bool FitsType(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorControllerParameterType;
    switch (mode) {
        case M::If:
        case M::IfNot: return type == T::Bool || type == T::Trigger;
        case M::Greater:
        case M::Less: return type == T::Float || type == T::Int;
        case M::Equals:
        case M::NotEqual: return type == T::Int;
    }
    // Reached when mode holds a number outside the enumerators; such a condition fits no type and
    // is reported.
    return false;
}

}  // namespace

void AnimatorController::SettleContent(std::vector<AssetProblem>& problems) {
    // Both tables start empty so that a second call replaces the earlier hashes instead of
    // appending to them.
    m_StateHashes.clear();
    m_ParameterHashes.clear();
    std::set<std::string> names;
    for (size_t i = 0; i < m_Parameters.size(); ++i) {
        const std::string& n = m_Parameters[i].name;
        // The insert fails for a name already seen, so of two equal names the later one is
        // reported.
        if (n.empty() || !names.insert(n).second)
            problems.push_back({"/m_Parameters/" + std::to_string(i) + "/name", "parameter names are unique and not empty"});
        // Pushed for a rejected name as well, which keeps hash i beside parameter i.
        m_ParameterHashes.push_back(AnimatorHashOf(n));
    }
    // Cleared so that a state may share its name with a parameter.
    names.clear();
    for (size_t i = 0; i < m_States.size(); ++i) {
        const std::string& n = m_States[i].name;
        if (n.empty() || !names.insert(n).second)
            problems.push_back({"/m_States/" + std::to_string(i) + "/name", "state names are unique and not empty"});
        if (!std::isfinite(m_States[i].speed))
            problems.push_back({"/m_States/" + std::to_string(i) + "/speed", "a state's speed is a finite number"});
        m_StateHashes.push_back(AnimatorHashOf(n));
    }
    if (m_States.empty()) problems.push_back({"/m_States", "a graph has at least one state"});
    m_DefaultIndex = 0;
    // An empty name keeps index 0, the first state. The lookup has to come after the loop above,
    // which fills the state hashes.
    if (!m_DefaultState.empty()) {
        m_DefaultIndex = FindState(AnimatorHashOf(m_DefaultState));
        if (m_DefaultIndex < 0) {
            problems.push_back({"/m_DefaultState", "no state \"" + m_DefaultState + "\""});
            // Replaces the -1 from FindState, so the index is never negative; the problem stays
            // reported.
            m_DefaultIndex = 0;
        }
    }
    // Checks one list of transitions. `at` is the list's own pointer, extended to, for example,
    // /m_States/2/transitions/0/conditions/1/mode.
    auto checkTransitions = [&](const std::vector<AnimatorTransition>& list, const std::string& at) {
        for (size_t t = 0; t < list.size(); ++t) {
            const AnimatorTransition& tr = list[t];
            const std::string here = at + "/" + std::to_string(t);
            if (FindState(AnimatorHashOf(tr.destination)) < 0)
                problems.push_back({here + "/destination", "a transition to an unknown state \"" + tr.destination + "\""});
            // The sign test alone would let NaN through, because NaN < 0 is false.
            if (!std::isfinite(tr.duration) || tr.duration < 0)
                problems.push_back({here + "/duration", "a transition's duration is a finite number, zero or more"});
            if (!std::isfinite(tr.exitTime) || tr.exitTime < 0)
                problems.push_back({here + "/exitTime", "a transition's exit time is a finite number, zero or more"});
            for (size_t c = 0; c < tr.conditions.size(); ++c) {
                const AnimatorCondition& cond = tr.conditions[c];
                const std::string ca = here + "/conditions/" + std::to_string(c);
                const int p = FindParameter(AnimatorHashOf(cond.parameter));
                // The mode is looked at only once the parameter is found, since p indexes
                // m_Parameters.
                if (p < 0)
                    problems.push_back({ca + "/parameter", "a condition on an unknown parameter \"" + cond.parameter + "\""});
                else if (!FitsType(cond.mode, m_Parameters[static_cast<size_t>(p)].type))
                    problems.push_back({ca + "/mode", "the condition's mode does not fit parameter \"" + cond.parameter + "\""});
            }
        }
    };
    checkTransitions(m_AnyStateTransitions, "/m_AnyStateTransitions");
    for (size_t i = 0; i < m_States.size(); ++i)
        checkTransitions(m_States[i].transitions, "/m_States/" + std::to_string(i) + "/transitions");
}

// A false result does not undo the indexing: the hash tables and default index are rebuilt either
// way.
bool AnimatorController::Settle() {
    std::vector<AssetProblem> problems;
    SettleContent(problems);
    for (const AssetProblem& p : problems) Log::Error("AnimatorController " + GetName() + ": " + p.pointer + ": " + p.message);
    return problems.empty();
}

}  // namespace engine
