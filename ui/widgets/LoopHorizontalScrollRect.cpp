/*
 * Registers the horizontal loop view for reflection, adding no fields to its base's.
 */
#include "ui/widgets/LoopHorizontalScrollRect.h"

BD_REGISTER_TYPE(Zestrun::LoopHorizontalScrollRect)

namespace Zestrun {

void LoopHorizontalScrollRect::Reflect(engine::TypeBuilder<LoopHorizontalScrollRect>& type) {
    type.Base<LoopScrollRect>();
}

}  // namespace Zestrun
