/*
 * Gives the box and list tests a small profile, character definitions and a fully wired select
 * box. Profile() comes first, because it creates the shard item that Def() puts on definitions and
 * Shards() adds to the inventory. NewSelectBox() wires the parts whose active flags Marks() turns
 * into one comparable string.
 */
#pragma once
// A profile made in code for the character boxes and lists: king level 10,
// no cash, the shard item 4207, definitions with rarities up to 7, and a
// select box with every part.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../profile/inventory/InventoryFixture.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "progression/boxes/UICharSelectBox.h"

namespace progression_test {

inline engine::GameObject* Child(engine::Component* parent, const char* name) {
    return engine::GameObject::Create<engine::RectTransform>(name, parent->transform());
}

class BoxesTest : public profile_test::InventoryFixture {
protected:
    // A profile with king level 10, no cash, and the shard item 4207.
    Inventory* Profile() {
        MakeProfile([](Inventory& inv) {
            inv.kingLevel = 10;
            inv.cash = 0;
        });
        m_Shard = Item(4207, InvItemClass::MATERIAL, 9999);
        Frame();
        return m_Inv;
    }
    // With shard false the definition's shard item is left alone, so a test can set its own. With
    // shard true Profile() must have run before, or a null item is assigned.
    CharInfo* Def(int32_t id, int32_t initRare = 1, bool shard = true) {
        CharInfo* d = Char(id);
        d->initRare = initRare;
        d->maxRare = 7;
        if (shard) d->shardItem = m_Shard;
        return d;
    }
    // Adds on top of what is held instead of setting a total; zero or less changes nothing.
    void Shards(int32_t qty) {
        if (qty > 0) m_Inv->addInvItemQty(m_Shard, qty);
    }
    UICharSelectBox* NewSelectBox() {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("Box");
        auto* box = go->AddComponent<UICharSelectBox>();
        box->m_CharName = Child(box, "Name")->AddComponent<engine::UIText>();
        box->m_CharLevel = Child(box, "Level")->AddComponent<engine::UIText>();
        box->m_ShardText = Child(box, "Shards")->AddComponent<engine::UIText>();
        box->m_ShardProgressBar = Child(box, "Bar")->AddComponent<engine::Image>();
        box->m_ShardProgressBar->SetType(engine::ImageType::Filled);
        box->m_LevelGroup = Child(box, "LevelGroup");
        box->m_CanUnlockGroup = Child(box, "CanUnlock");
        box->m_CannotUnlockGroup = Child(box, "CannotUnlock");
        box->m_CanTryGroup = Child(box, "CanTry");
        box->m_CheckMark = Child(box, "Check");
        box->m_SuperTransformMark = Child(box, "Super");
        return box;
    }
    // Joins the names of the active parts in the fixed order of the add calls: check and level
    // active give "check,level", none gives an empty string. Each part is dereferenced, so all six
    // must be set.
    static std::string Marks(const UICharSelectBox* b) {
        std::string out;
        auto add = [&](const engine::Ref<engine::GameObject>& part, const char* name) {
            if (part->activeSelf()) out += std::string(out.empty() ? "" : ",") + name;
        };
        add(b->m_CheckMark, "check");
        add(b->m_CanUnlockGroup, "unlock");
        add(b->m_CannotUnlockGroup, "cannot");
        add(b->m_CanTryGroup, "try");
        add(b->m_SuperTransformMark, "super");
        add(b->m_LevelGroup, "level");
        return out;
    }

    InvItemInfo* m_Shard = nullptr;
};

}  // namespace progression_test
