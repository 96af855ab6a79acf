/*
 * Walks the profile's item table once at creation and fills empty weapon models from the scene's
 * list, matched by weaponType; without a profile or table it does nothing.
 */
#include "StageArmory.h"

#include "combat/data/WeaponOnHand.h"
#include "profile/Inventory.h"
#include "profile/defs/InvItemInfo.h"

BD_REGISTER_TYPE(StageArmory)

void StageArmory::Reflect(engine::TypeBuilder<StageArmory>& type) {
    type.Base<engine::Component>().Field("weapons", &StageArmory::weapons);
}

void StageArmory::OnCreated() {
    const Inventory* inv = Inventory::mainInstance();
    const InvItemInfoRes* items = inv ? inv->invItemInfoRes.Get() : nullptr;
    if (!items) return;
    for (const engine::Ref<InvItemInfo>& ref : items->itemInfoArray) {
        InvItemInfo* info = ref.Get();
        if (!info || info->itemSubClass != InvItemSubClass::WEAPON || info->weaponModelPrefab) continue;
        // The first entry of a matching type wins, so list order decides between two of one type.
        for (const engine::Ref<AbstractWeaponOnHand>& w : weapons)
            if (w && w->weaponType == info->weaponType) {
                info->weaponModelPrefab = w;
                break;
            }
    }
}
