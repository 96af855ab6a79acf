#include "campaign/battle/ItemOnFloor.h"

BD_REGISTER_TYPE(ItemOnFloor)

void ItemOnFloor::Reflect(engine::TypeBuilder<ItemOnFloor>& type) {
    type.Base<engine::Component>()
        .Field("PrizeSkillInfo", &ItemOnFloor::PrizeSkillInfo)
        .Field("PrizeSkilllevel", &ItemOnFloor::PrizeSkilllevel);
}
