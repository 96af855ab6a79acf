/*
 * Registers the vertical loop scroller's type and reflects it through its base, adding no fields.
 */
#include "ui/widgets/LoopVerticalScrollRect.h"

BD_REGISTER_TYPE(Zestrun::LoopVerticalScrollRect)

namespace Zestrun {

void LoopVerticalScrollRect::Reflect(engine::TypeBuilder<LoopVerticalScrollRect>& type) {
    type.Base<LoopScrollRect>();
}

}  // namespace Zestrun
