/*
 * Registers the controller base and gives its pure virtual destructor the body that derived
 * destructors call.
 */
#include "ui/popups/TransitionController.h"

BD_REGISTER_TYPE(TransitionController)

void TransitionController::Reflect(engine::TypeBuilder<TransitionController>& type) {
    type.Base<engine::Component>();
}

TransitionController::~TransitionController() = default;
