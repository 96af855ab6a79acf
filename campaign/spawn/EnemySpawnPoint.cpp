/*
 * Keeps the heat of a spawn point and picks random positions on it. Reading the heat also stores
 * the cooled value and its time, so the next read cools only the time since.
 */
#include "campaign/spawn/EnemySpawnPoint.h"

#include <cmath>

#include "engine/core/object/Transform.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(EnemySpawnPoint)

void EnemySpawnPoint::Reflect(engine::TypeBuilder<EnemySpawnPoint>& type) {
    type.Base<engine::Component>()
        .Field("prevSpawnHotRate", &EnemySpawnPoint::prevSpawnHotRate)
        .Field("prevSpawnUpdateTime", &EnemySpawnPoint::prevSpawnUpdateTime);
}

float EnemySpawnPoint::SpawnHotRate() { return SpawnHotRateAt(engine::Time::time()); }

float EnemySpawnPoint::SpawnHotRateAt(float now) {
    // A second read at the same time changes nothing.
    if (now > prevSpawnUpdateTime) {
        const float elapsed = now - prevSpawnUpdateTime;
        // Equals a factor of 2^(-10 * elapsed): heat 2 becomes 1 after 0.1 s and 0.5 after 0.2 s.
        prevSpawnHotRate *= std::exp(-elapsed * COOL_DOWN_RATE * LOG2);
        prevSpawnUpdateTime = now;
    }
    return prevSpawnHotRate;
}

void EnemySpawnPoint::SetSpawnHotRate(float value) {
    prevSpawnHotRate = value;
    prevSpawnUpdateTime = engine::Time::time();
}

engine::Vector3 EnemySpawnPoint::RandomPos() const {
    const float u = engine::Random::value();
    const float v = engine::Random::value();
    return transform()->TransformPoint(engine::Vector3(u - 0.5f, 0.05f, v - 0.5f));
}
