/*
 * Samples the object's local pose into a short history each frame and derives its speeds from
 * pairs of samples. With local x at 0, 1, 3 and 6 one second apart, speed1 is 6 - 3 = 3 and speed2
 * is (6 - 0) / 3 = 2.
 */
#include "foundation/components/SpeedMeter.h"

#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(SpeedMeter)

void SpeedMeter::Reflect(engine::TypeBuilder<SpeedMeter>& type) {
    type.Base<engine::Component>()
        .Field("velocity1", &SpeedMeter::velocity1, engine::NonSerialized)
        .Field("velocity2", &SpeedMeter::velocity2, engine::NonSerialized)
        .Field("speed1", &SpeedMeter::speed1, engine::NonSerialized)
        .Field("speed2", &SpeedMeter::speed2, engine::NonSerialized)
        .Field("angularSpeed1", &SpeedMeter::angularSpeed1, engine::NonSerialized)
        .Field("angularSpeed2", &SpeedMeter::angularSpeed2, engine::NonSerialized);
}

void SpeedMeter::OnFrame() {
    const float now = engine::Time::time();
    // Sample times must strictly increase, since the differences below are divisors.
    if (!posHists.empty() && now <= posHists.back().t) return;
    PosHist sample;
    if (static_cast<int>(posHists.size()) >= SAMPLE_MAX_COUNT) posHists.erase(posHists.begin());
    sample.t = now;
    sample.pos = transform()->localPosition();
    sample.rot = transform()->localRotation();
    posHists.push_back(sample);
    if (posHists.size() < 2) return;
    // These references are taken after push_back, which may move the vector's storage. With just
    // two samples, p and o are the same one.
    const PosHist& n = posHists.back();
    const PosHist& p = posHists[posHists.size() - 2];
    const PosHist& o = posHists.front();
    velocity1 = (n.pos - p.pos) / (n.t - p.t);
    speed1 = velocity1.magnitude();
    angularSpeed1 = engine::Quaternion::Angle(n.rot, p.rot) / (n.t - p.t);
    velocity2 = (n.pos - o.pos) / (n.t - o.t);
    speed2 = velocity2.magnitude();
    angularSpeed2 = engine::Quaternion::Angle(n.rot, o.rot) / (n.t - o.t);
}
