/*
 * Guards both layout passes with the same active-and-enabled test, then leaves the sizing itself
 * to the engine's fitter, one axis per call.
 */
#include "ui/input/ContentSizeFitterCS.h"

BD_REGISTER_TYPE(ContentSizeFitterCS)

void ContentSizeFitterCS::Reflect(engine::TypeBuilder<ContentSizeFitterCS>& type) {
    type.Base<engine::ContentSizeFitter>();
}

void ContentSizeFitterCS::SetLayoutHorizontal() {
    if (isActiveAndEnabled()) engine::ContentSizeFitter::SetLayoutHorizontal();
}

void ContentSizeFitterCS::SetLayoutVertical() {
    if (isActiveAndEnabled()) engine::ContentSizeFitter::SetLayoutVertical();
}
