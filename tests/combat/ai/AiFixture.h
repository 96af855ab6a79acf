#pragma once
// Computer-controller test pieces: units driven by UnitAI on the unit
// fixture's floor, walls, a navigation mesh built from them, melee and
// shooting weapon sets, and scripted random draws.

#include <memory>

#include "combat/ai/UnitAI.h"
#include "combat/data/WeaponOnHand.h"
#include "engine/core/random/Random.h"
#include "engine/core/random/RandomScript.h"
#include "tests/combat/unit/UnitFixture.h"

namespace aitest {

struct AiSpec {
    const char* name = "Ai";
    int side = 2;
    engine::Vector3 at{0, 0, 0};
    float yaw = 0;
    int moveSpeed = 100;  // stats speed (world speed is a fifth of it)
    CharInfo* info = nullptr;
    WeaponOnHandCategory* moves = nullptr;  // the weapon set of the normal attack, or none
};

class AiFixture : public unittest::UnitFixture {
protected:
    ~AiFixture() override { engine::Random::SetSource(nullptr); }

    // A unit with a UnitAI, started by the next step. The AI's own searches
    // are off unless a test turns them on, so a test decides the target.
    Unit* MakeAi(const AiSpec& spec, bool activeSearch = false);
    static UnitAI* Ai(Unit* u) { return static_cast<UnitAI*>(u->unitControllerComponent.Get()); }
    // A solid box on the default layer (walls stop units, shots and sight).
    engine::GameObject* Wall(const engine::Vector3& at, const engine::Vector3& size);
    // Builds the navigation mesh from the floor and the walls made so far.
    void BuildNavMesh();
    // A weapon set whose normal attack is one jab hitting 1.5 ahead at 0.3 s.
    WeaponOnHandCategory* MeleeMoves();
    // Scripts the next random draws exactly.
    engine::RandomScript& Script() {
        auto s = std::make_shared<engine::RandomScript>();
        engine::Random::SetSource(s);
        m_Script = s;
        return *s;
    }
    std::shared_ptr<engine::RandomScript> m_Script;
};

}  // namespace aitest
