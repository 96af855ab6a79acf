/*
 * Registers the projector component and describes its view settings and material to reflection as
 * named fields bound straight to the data members.
 */
#include "engine/render/Projector.h"

BD_REGISTER_TYPE(engine::Projector)

namespace engine {

void Projector::Reflect(TypeBuilder<Projector>& type) {
    // The name strings are independent of the C++ identifiers, so renaming a member leaves its
    // reflected name unchanged.
    type.Base<Component>()
        .Field("m_OrthographicSize", &Projector::m_OrthographicSize)
        .Field("m_Orthographic", &Projector::m_Orthographic)
        .Field("m_FieldOfView", &Projector::m_FieldOfView)
        .Field("m_NearClipPlane", &Projector::m_NearClipPlane)
        .Field("m_FarClipPlane", &Projector::m_FarClipPlane)
        .Field("m_Material", &Projector::m_Material);
}

}  // namespace engine
