/*
 * Registers the arena type, whose reflected fields are its base's.
 */
#include "debug/arena/FPSTextMesh.h"

BD_REGISTER_TYPE(Zestrun::FPSTextMesh)

namespace Zestrun {

void FPSTextMesh::Reflect(engine::TypeBuilder<FPSTextMesh>& type) { type.Base<::FPSTextMesh>(); }

}  // namespace Zestrun
