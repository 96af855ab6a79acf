/*
 * Registers TrailMeshSample with AfterImage as its base, adding no fields.
 */
#include "fx/unit/TrailMeshSample.h"

BD_REGISTER_TYPE(TrailMeshSample)

void TrailMeshSample::Reflect(engine::TypeBuilder<TrailMeshSample>& type) { type.Base<AfterImage>(); }
