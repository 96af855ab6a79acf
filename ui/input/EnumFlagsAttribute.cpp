/*
 * Registers both attribute types with empty descriptions: their Reflect bodies declare no base and
 * no fields.
 */
#include "ui/input/EnumFlagsAttribute.h"

BD_REGISTER_TYPE(EnumFlagsAttribute)
BD_REGISTER_TYPE(Zestrun::EnumFlagsAttribute)

void EnumFlagsAttribute::Reflect(engine::TypeBuilder<EnumFlagsAttribute>& type) { (void)type; }
void Zestrun::EnumFlagsAttribute::Reflect(engine::TypeBuilder<Zestrun::EnumFlagsAttribute>& type) { (void)type; }
