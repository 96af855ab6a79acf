/*
 * Keeps one host slot: a later Register replaces the earlier host, whose own Unregister then
 * changes nothing.
 */
#include "profile/services/PopupHostSeam.h"

#include "engine/core/app/Static.h"
#include "engine/core/object/Ref.h"

namespace {
engine::Static<engine::Ref<engine::Component>> s_Host;  // the registered hub, or none
}

// A registered component that does not implement the seam also reads as none.
PopupHostSeam* PopupHostSeam::Host() { return dynamic_cast<PopupHostSeam*>(s_Host->Get()); }

void PopupHostSeam::Register(engine::Component* host) { s_Host = engine::Ref<engine::Component>(host); }

void PopupHostSeam::Unregister(engine::Component* host) {
    if (s_Host->Get() == host) s_Host = engine::Ref<engine::Component>();
}
