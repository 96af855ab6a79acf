/*
 * Registers the routine-hosting test component with reflection, with engine::Component as its
 * base.
 */
#include "tests/assets/AssetsFixture.h"

BD_REGISTER_TYPE(assets_test::RoutineHost)

void assets_test::RoutineHost::Reflect(engine::TypeBuilder<RoutineHost>& type) { type.Base<engine::Component>(); }
