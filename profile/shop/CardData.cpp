/*
 * Registers the two card switch records and binds the Enable flag of each by name.
 */
#include "profile/shop/CardData.h"

BD_REGISTER_TYPE(MonthCardData)
BD_REGISTER_TYPE(MemberCardData)

void MonthCardData::Reflect(engine::TypeBuilder<MonthCardData>& type) { type.Field("Enable", &MonthCardData::Enable); }
void MemberCardData::Reflect(engine::TypeBuilder<MemberCardData>& type) { type.Field("Enable", &MemberCardData::Enable); }
