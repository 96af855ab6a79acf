#pragma once
// Announcer — a sample component that other components' events call by
// name: it logs what it was told.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class Announcer : public engine::Component {
    BD_REFLECT_OBJECT(Announcer)
    std::string m_Prefix = "announce";  // put before every line
    int m_Heard = 0;                    // announcements so far

    void Announce(const std::string& text);
    void AnnounceCount(int count);
};
