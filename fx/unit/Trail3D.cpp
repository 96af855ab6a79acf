/*
 * Registers Trail3D with RibbonTrail as its base, adding no fields.
 */
#include "fx/unit/Trail3D.h"

BD_REGISTER_TYPE(Trail3D)

void Trail3D::Reflect(engine::TypeBuilder<Trail3D>& type) { type.Base<RibbonTrail>(); }
