#pragma once
// EnemySpawnPoint — a marker under a spawner where enemies appear. The
// marker's transform sets the area (its unit square); the heat records how
// recently the point was used and decays lazily when read, halving every
// 0.1 s of game time, so idle points cost nothing.

#include "engine/math/Vector3.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class EnemySpawnPoint : public engine::Component {
    BD_REFLECT_OBJECT(EnemySpawnPoint)
public:
    static constexpr float COOL_DOWN_RATE = 10.0f;           // heat halvings per second
    static constexpr float LOG2 = 0.6931471824645996f;       // ln 2 as a 32-bit float

    float prevSpawnHotRate = 0;     // heat at the last update
    float prevSpawnUpdateTime = 0;  // game time of the last update

    // The heat now: decays the stored heat to the current game time first.
    float SpawnHotRate();
    // The same for a game time `now` read once by a caller scoring many points.
    float SpawnHotRateAt(float now);
    // Stores the heat as of the current game time.
    void SetSpawnHotRate(float value);
    // A random point of the marker's unit square, 0.05 above it, in world space.
    engine::Vector3 RandomPos() const;
};
