/*
 * Registers the filter type and reflects its mesh reference over Component's own fields.
 */
#include "engine/render/MeshFilter.h"

BD_REGISTER_TYPE(engine::MeshFilter)

namespace engine {

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& type) { type.Base<Component>().Field("m_Mesh", &MeshFilter::m_Mesh); }

}  // namespace engine
