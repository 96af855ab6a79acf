#pragma once
// SpeedMeter — its object's velocity, speed and turn rate from the last
// four samples of its local position and rotation.
//
// One sample per frame of advancing game time (none while the time scale
// is 0). The "1" values compare the two newest samples, the "2" values the
// newest with the oldest; all stay zero until two samples exist.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class SpeedMeter : public engine::Component {
    BD_REFLECT_OBJECT(SpeedMeter)
public:
    static constexpr int SAMPLE_MAX_COUNT = 4;  // samples kept

    struct PosHist {
        float t = 0.0f;            // scaled game time of the sample, seconds
        engine::Vector3 pos;       // the object's local position
        engine::Quaternion rot;    // the object's local rotation
    };

    std::vector<PosHist> posHists;  // oldest first
    engine::Vector3 velocity1;      // between the two newest samples, per second
    engine::Vector3 velocity2;      // between the newest and the oldest
    float speed1 = 0.0f;
    float speed2 = 0.0f;
    float angularSpeed1 = 0.0f;     // degrees per second
    float angularSpeed2 = 0.0f;

    void OnFrame() override;
};
