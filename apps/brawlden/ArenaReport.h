#pragma once
// ArenaReport — the physics arena's summary, written when the run quits:
// the contact counts, the zones' visits, the walker's state and position,
// and last the physics state hash ("arena: state hash 0123456789abcdef"),
// the same on every run of the same length.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class ArenaReport : public engine::Component {
    BD_REFLECT_OBJECT(ArenaReport)
public:
    void OnAppQuit() override;
};
