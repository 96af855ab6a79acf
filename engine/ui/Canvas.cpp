#include "engine/ui/Canvas.h"

BD_REGISTER_TYPE(engine::Canvas)

namespace engine {

void Canvas::Reflect(TypeBuilder<Canvas>& type) { type.Base<Component>().Field("m_SortingOrder", &Canvas::m_SortingOrder); }

}  // namespace engine
