/*
 * Turns its object a little each frame, counting the frames, and logs the watched object at the
 * start and the count and heading at the end.
 */
#include "Spinner.h"

#include <cstdio>

#include "engine/core/object/GameObject.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "engine/math/Quaternion.h"

BD_REGISTER_TYPE(Spinner)

void Spinner::Reflect(engine::TypeBuilder<Spinner>& type) {
    type.Base<engine::Component>()
        .Field("m_DegreesPerSecond", &Spinner::m_DegreesPerSecond)
        .Field("m_Watch", &Spinner::m_Watch)
        .Field("m_Frames", &Spinner::m_Frames, engine::NonSerialized);
}

void Spinner::OnStarted() {
    const std::string watched = m_Watch ? m_Watch->gameObject()->GetPath() : std::string("nothing");
    engine::Log::Info(gameObject()->GetName() + ": spinning, watching " + watched);
}

void Spinner::OnFrame() {
    ++m_Frames;
    // Scaling by the frame time keeps the speed independent of the frame rate: 90 degrees per
    // second over a 0.02 s frame gives 1.8 degrees.
    const engine::Quaternion step = engine::Quaternion::Euler(0.0f, m_DegreesPerSecond * engine::Time::deltaTime(), 0.0f);
    transform()->SetLocalRotation(transform()->localRotation() * step);
}

void Spinner::OnDestroyed() {
    char line[96];
    // The angle is read from the rotation, so full turns are not included in it.
    std::snprintf(line, sizeof line, "%d frames turned, now at %.1f degrees", m_Frames,
                  transform()->localRotation().eulerAngles().y);
    engine::Log::Info(gameObject()->GetName() + ": " + line);
}
