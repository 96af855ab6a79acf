/*
 * Registers the arena type and reflects its base, adding no fields.
 */
#include "debug/arena/DrawColliderWire.h"

BD_REGISTER_TYPE(Zestrun::DrawColliderWire)

namespace Zestrun {

void DrawColliderWire::Reflect(engine::TypeBuilder<DrawColliderWire>& type) { type.Base<::DrawColliderWire>(); }

}  // namespace Zestrun
