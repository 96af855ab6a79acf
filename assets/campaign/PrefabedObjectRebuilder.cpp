/*
 * Registers the campaign rebuilder, taking its fields from the shared template and declaring the
 * loading contract.
 */
#include "assets/campaign/PrefabedObjectRebuilder.h"

BD_REGISTER_TYPE(PrefabedObjectRebuilder)

void PrefabedObjectRebuilder::Reflect(engine::TypeBuilder<PrefabedObjectRebuilder>& type) {
    type.Base<engine::Component>().Implements<IStoreAssetPath>();
    ReflectFields(type);
}
