/*
 * Registers ScriptedMob with the engine's type system, based on MobBase.
 */
#include "tests/campaign/hud/PanelFixture.h"

BD_REGISTER_TYPE(campaign_test::ScriptedMob)
void campaign_test::ScriptedMob::Reflect(engine::TypeBuilder<ScriptedMob>& type) { type.Base<MobBase>(); }
