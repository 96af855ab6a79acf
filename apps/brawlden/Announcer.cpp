/*
 * Logs each announcement it receives as one line behind its prefix, and counts them in m_Heard.
 */
#include "Announcer.h"

#include "engine/core/object/GameObject.h"
#include "engine/core/app/Log.h"

BD_REGISTER_TYPE(Announcer)

void Announcer::Reflect(engine::TypeBuilder<Announcer>& type) {
    // The methods are registered so that events can find them by name; m_Heard is marked as not
    // serialized, being a running count.
    type.Base<engine::Component>()
        .Field("m_Prefix", &Announcer::m_Prefix)
        .Field("m_Heard", &Announcer::m_Heard, engine::NonSerialized)
        .Method("Announce", &Announcer::Announce)
        .Method("AnnounceCount", &Announcer::AnnounceCount);
}

void Announcer::Announce(const std::string& text) {
    ++m_Heard;
    engine::Log::Info(m_Prefix + ": " + text);
}

void Announcer::AnnounceCount(int count) {
    ++m_Heard;
    engine::Log::Info(m_Prefix + ": " + gameObject()->GetName() + " heard a count of " + std::to_string(count));
}
