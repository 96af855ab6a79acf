#pragma once
// The small profile the profile fuzz targets read into: the definition
// tables on the profile's object hold a character 1001 (default weapon
// 4001), items 4001 and 4002 and a supporter 3001.

#include <cstdint>
#include <string>

#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"
#include "foundation/savetext/SaveSerializer.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/SupporterInfo.h"

namespace fuzz_profile {

// The target's world, made at the first input and never destroyed. The
// process ends by exit() (libFuzzer's time limit): a world destroyed among
// the static objects would end its Application after engine state first
// used later (the credential store) was already gone, and its reset hooks
// would write into freed memory.
template <class World>
World& Kept() {
    static World* const world = new World;
    return *world;
}

inline void AddDefinitions(engine::GameObject& go, Inventory& inv) {
    inv.charInfoRes = go.AddComponent<CharInfoRes>();
    inv.invItemInfoRes = go.AddComponent<InvItemInfoRes>();
    inv.supporterInfoRes = go.AddComponent<SupporterInfoRes>();
    for (int32_t id : {4001, 4002}) {
        auto* item = engine::GameObject::Create("Item")->AddComponent<InvItemInfo>();
        item->itemId = id;
        item->itemClass = InvItemClass::EQUIP;
        inv.invItemInfoRes->itemInfoArray.emplace_back(item);
    }
    auto* c = engine::GameObject::Create("Char")->AddComponent<CharInfo>();
    c->charInfoId = 1001;
    c->defaultWeaponInfo = inv.invItemInfoRes->getItemInfo(4001);
    inv.charInfoRes->charInfoArray.emplace_back(c);
    auto* s = engine::GameObject::Create("Supporter")->AddComponent<SupporterInfo>();
    s->charInfoId = 3001;
    inv.supporterInfoRes->supporterInfoArray.emplace_back(s);
}

// The profile's record text into `out`; false when it cannot be written (a
// unique id read as text that is no 64-bit number).
inline bool TryRecord(Inventory& inv, std::string& out) {
    try {
        SaveSerializer w;
        w.writeClassObject(inv);
        out = w.ToString();
        return true;
    } catch (const FormatException&) {
        return false;
    }
}

}  // namespace fuzz_profile
