#include "campaign/battle/Chest.h"

BD_REGISTER_TYPE(Chest)

void Chest::Reflect(engine::TypeBuilder<Chest>& type) {
    type.Base<engine::Component>().Field("chestInfo", &Chest::chestInfo);
}
