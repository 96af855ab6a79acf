#include "tests/combat/CombatFixture.h"

namespace combat_test {
void TestTarget::Reflect(engine::TypeBuilder<TestTarget>& type) { type.Base<engine::Component>(); }
void TestAttacker::Reflect(engine::TypeBuilder<TestAttacker>& type) { type.Base<engine::Component>(); }
void AnsweringStats::Reflect(engine::TypeBuilder<AnsweringStats>& type) { type.Base<NPCAttribCPN>(); }
}  // namespace combat_test

BD_REGISTER_TYPE(combat_test::TestTarget)
BD_REGISTER_TYPE(combat_test::TestAttacker)
BD_REGISTER_TYPE(combat_test::AnsweringStats)
