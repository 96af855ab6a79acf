/*
 * Answers draws from one queue of scripted results, front first: float and int draws both go
 * through Next, so entries must be queued in the order the draws happen, whatever their kind.
 */
#include "engine/core/random/RandomScript.h"

#include <cmath>

namespace engine {

RandomScript::RandomScript(std::initializer_list<float> values) {
    for (float v : values) m_Entries.emplace_back(v);
}

RandomScript& RandomScript::Then(float value) {
    m_Entries.emplace_back(value);
    return *this;
}

RandomScript& RandomScript::Then(int value) {
    m_Entries.emplace_back(value);
    return *this;
}

bool RandomScript::Next(std::variant<float, int>& entry) {
    ++m_Draws;
    if (m_Entries.empty()) {
        ++m_Misses;
        return false;
    }
    entry = m_Entries.front();
    m_Entries.pop_front();
    return true;
}

float RandomScript::Value() { return Range(0.0f, 1.0f); }

float RandomScript::Range(float min, float max) {
    std::variant<float, int> entry;
    // The bounds may come reversed, so the smaller one is picked: Range(5, 2) on an empty script
    // gives 2.
    if (!Next(entry)) return std::fmin(min, max);
    if (const float* f = std::get_if<float>(&entry)) return *f;
    return static_cast<float>(std::get<int>(entry));
}

int RandomScript::Range(int min, int /*max*/) {
    std::variant<float, int> entry;
    if (!Next(entry)) return min;
    if (const int* i = std::get_if<int>(&entry)) return *i;
    // A bare cast would truncate toward zero; with floor, -0.5 gives -1 rather than 0.
    return static_cast<int>(std::floor(std::get<float>(entry)));
}

}  // namespace engine
