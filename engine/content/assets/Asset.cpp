/*
 * Registers the asset base type for reflection, with no serialized fields.
 */
#include "engine/content/assets/Asset.h"

BD_REGISTER_TYPE(engine::Asset)

void engine::Asset::Reflect(engine::TypeBuilder<engine::Asset>&) {}
