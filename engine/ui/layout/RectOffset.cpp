/*
 * Registers the padding record with reflection and binds its four sides to the keys used in
 * authored data.
 */
#include "engine/ui/layout/RectOffset.h"

BD_REGISTER_TYPE(engine::RectOffset)

namespace engine {

void RectOffset::Reflect(TypeBuilder<RectOffset>& type) {
    type.Field("m_Left", &RectOffset::m_Left)
        .Field("m_Right", &RectOffset::m_Right)
        .Field("m_Top", &RectOffset::m_Top)
        .Field("m_Bottom", &RectOffset::m_Bottom);
}

}  // namespace engine
