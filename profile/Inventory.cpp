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
engine::Static<engine::Event<>> Inventory::finishedResourceLoadEvent;
engine::Static<std::vector<int32_t>> Inventory::fameTable{std::vector<int32_t>{
    150, 700, 1700, 3400, 5850, 9300, 13800, 19600, 26750, 35500, 45900, 58200, 72450,
    88900, 107600, 128800, 152550, 179100, 208500, 241000, 276650, 315700, 358200, 404400, 454350}};

Inventory::Inventory() = default;
Inventory::~Inventory() = default;
void Inventory::OnFrame() {}
void Inventory::AppendSaveString(SaveSerializer&) const {}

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
