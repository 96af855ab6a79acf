/*
 * Registers the text component and reflects its text on top of Component.
 */
#include "engine/render/TextMesh.h"

BD_REGISTER_TYPE(engine::TextMesh)

namespace engine {

void TextMesh::Reflect(TypeBuilder<TextMesh>& type) { type.Base<Component>().Field("m_Text", &TextMesh::m_Text); }

}  // namespace engine
