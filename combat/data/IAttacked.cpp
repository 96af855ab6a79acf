/*
 * Registers the attack interfaces and records that an attacker is also a target holder.
 */
#include "combat/data/IAttacked.h"

BD_REGISTER_TYPE(IAttackedReferer)
BD_REGISTER_TYPE(IAttacker)
BD_REGISTER_TYPE(IAttacked)
BD_REGISTER_TYPE(IUnitAttribCPN)

void IAttacker::Reflect(engine::TypeBuilder<IAttacker>& type) { type.AsInterface().Implements<IAttackedReferer>(); }
