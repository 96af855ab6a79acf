#include "profile/Inventory.h"

#include <algorithm>

#include "profile/defs/CharCompositionInfoRes.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/CompoundInfoRes.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/defs/SupporterInfo.h"

BD_REGISTER_TYPE(QuantityResourceEnum)
BD_REGISTER_TYPE(Inventory)

void Reflect(engine::EnumBuilder<QuantityResourceEnum>& e) {
    e.Value("NONE", QuantityResourceEnum::NONE)
        .Value("CASH", QuantityResourceEnum::CASH)
        .Value("GOLDCOIN", QuantityResourceEnum::GOLDCOIN)
        .Value("FAME", QuantityResourceEnum::FAME)
        .Value("EXP", QuantityResourceEnum::EXP)
        .Value("FC_POINT", QuantityResourceEnum::FC_POINT)
        .Value("FC_CRYSTAL", QuantityResourceEnum::FC_CRYSTAL)
        .Value("TOKEN", QuantityResourceEnum::TOKEN);
}

engine::Static<engine::Ref<Inventory>> Inventory::s_MainInstance;

void Inventory::Reflect(engine::TypeBuilder<Inventory>& type) {
    type.Base<engine::Component>()
        .Field("charInfoRes", &Inventory::charInfoRes)
        .Field("supporterInfoRes", &Inventory::supporterInfoRes)
        .Field("invItemInfoRes", &Inventory::invItemInfoRes)
        .Field("chapterInfoRes", &Inventory::chapterInfoRes)
        .Field("stageInfoRes", &Inventory::stageInfoRes)
        .Field("slotItemCompoundInfoRes", &Inventory::slotItemCompoundInfoRes)
        .Field("itemCompoundInfoRes", &Inventory::itemCompoundInfoRes)
        .Field("charCompositionInfoRes", &Inventory::charCompositionInfoRes)
        .Field("kingdomNameId", &Inventory::kingdomNameId)
        .Field("kingLevel", &Inventory::kingLevel)
        .Field("unlockEffectArray", &Inventory::unlockEffectArray);
}

void Inventory::OnCreated() {
    if (mainInstance()) {
        // A second profile never runs.
        engine::Object::Destroy(gameObject());
        return;
    }
    *s_MainInstance = this;
}

bool Inventory::isUnlockedEffect(int32_t charInfoId) const {
    return std::find(unlockEffectArray.begin(), unlockEffectArray.end(), charInfoId) != unlockEffectArray.end();
}

void Inventory::addUnlockedEffect(int32_t charInfoId) {
    if (!isUnlockedEffect(charInfoId)) unlockEffectArray.push_back(charInfoId);
}
