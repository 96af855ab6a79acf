/*
 * Exposes Type and Enable to reflection, so a reader can match them by name.
 */
#include "profile/services/agents/FunctionEnableData.h"

BD_REGISTER_TYPE(FunctionEnableData)

void FunctionEnableData::Reflect(engine::TypeBuilder<FunctionEnableData>& type) {
    type.Field("Type", &FunctionEnableData::Type).Field("Enable", &FunctionEnableData::Enable);
}
