/*
 * Registers the rebuilder with reflection as a Component, with the fields that ReflectFields adds.
 */
#include "assets/arena/PrefabedObjectRebuilder.h"

BD_REGISTER_TYPE(Zestrun::PrefabedObjectRebuilder)

namespace Zestrun {

void PrefabedObjectRebuilder::Reflect(engine::TypeBuilder<PrefabedObjectRebuilder>& type) {
    type.Base<engine::Component>();
    ReflectFields(type);
}

}  // namespace Zestrun
