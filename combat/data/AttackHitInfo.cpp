#include "combat/data/AttackHitInfo.h"

BD_REGISTER_TYPE(AttackHitInfo)

void AttackHitInfo::Reflect(engine::TypeBuilder<AttackHitInfo>& type) {
    type.Base<engine::Component>().Field("painGrade", &AttackHitInfo::painGrade);
}
