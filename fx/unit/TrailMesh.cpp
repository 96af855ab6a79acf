/*
 * Registers TrailMesh with AfterImageTrail as its base, adding no fields.
 */
#include "fx/unit/TrailMesh.h"

BD_REGISTER_TYPE(TrailMesh)

void TrailMesh::Reflect(engine::TypeBuilder<TrailMesh>& type) { type.Base<AfterImageTrail>(); }
