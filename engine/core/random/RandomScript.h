#pragma once
// engine::RandomScript — a RandomSource that returns the values a test gives.
//
// Install it with Random::SetSource; each draw then takes the next scripted
// entry and returns it as it stands (it is not fitted into the range asked
// for: the test says exactly what the game gets). A float entry met by an int
// draw gives its floor; an int entry met by a float draw gives that number.
// When the script has run out, a draw returns the lower end (0 for Value)
// and is counted in Misses(), so a test can check that the game drew no
// more than it scripted.

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <variant>

#include "engine/core/random/RandomSource.h"

namespace engine {

class RandomScript : public RandomSource {
public:
    RandomScript() = default;
    RandomScript(std::initializer_list<float> values);

    RandomScript& Then(float value);  // queues a float result
    RandomScript& Then(double value) { return Then(static_cast<float>(value)); }
    RandomScript& Then(int value);    // queues an int result

    float Value() override;
    float Range(float min, float max) override;
    int Range(int min, int max) override;

    std::size_t Remaining() const { return m_Entries.size(); }
    int Draws() const { return m_Draws; }    // draws answered so far, scripted or not
    int Misses() const { return m_Misses; }  // draws made after the script ran out

private:
    bool Next(std::variant<float, int>& entry);

    std::deque<std::variant<float, int>> m_Entries;  // results still to give, in order
    int m_Draws = 0;                                  // draws answered
    int m_Misses = 0;                                 // draws with nothing scripted
};

}  // namespace engine
