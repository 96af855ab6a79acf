/*
 * Gives each test an engine, a profile and the profile's empty character, item and supporter
 * tables. The helper methods create a definition on its own object and store it at the slot its id
 * selects, so that code under test finds it through the profile. A derived fixture that overrides
 * SetUp has to run this one first, since the helpers go through m_Inv.
 */
#pragma once
// A fresh engine with one profile whose definition tables the test fills.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/SupporterInfo.h"

namespace profile_test {

class ProfileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_App = std::make_unique<engine::Application>();
        engine::GameObject* go = engine::GameObject::Create("Profile");
        m_Inv = go->AddComponent<Inventory>();
        m_Inv->charInfoRes = go->AddComponent<CharInfoRes>();
        m_Inv->invItemInfoRes = go->AddComponent<InvItemInfoRes>();
        m_Inv->supporterInfoRes = go->AddComponent<SupporterInfoRes>();
    }
    // Ends the engine before the fixture's own members are destroyed; m_Inv is not usable from
    // here on.
    void TearDown() override { m_App.reset(); }

    // A definition placed at its id in the profile's item table.
    InvItemInfo* Item(int32_t id, InvItemClass cls = InvItemClass::EQUIP, InvItemSubClass sub = InvItemSubClass::WEAPON) {
        auto* info = engine::GameObject::Create("Item" + std::to_string(id))->AddComponent<InvItemInfo>();
        info->itemId = id;
        info->itemClass = cls;
        info->itemSubClass = sub;
        Place(m_Inv->invItemInfoRes->itemInfoArray, m_Inv->invItemInfoRes->firstInfoId, id, info);
        return info;
    }
    SupporterInfo* Supporter(int32_t id) {
        auto* info = engine::GameObject::Create("Supporter" + std::to_string(id))->AddComponent<SupporterInfo>();
        info->charInfoId = id;
        Place(m_Inv->supporterInfoRes->supporterInfoArray, m_Inv->supporterInfoRes->firstInfoId, id, info);
        return info;
    }
    CharInfo* Char(int32_t id) {
        auto* info = engine::GameObject::Create("Char" + std::to_string(id))->AddComponent<CharInfo>();
        info->charInfoId = id;
        Place(m_Inv->charInfoRes->charInfoArray, m_Inv->charInfoRes->firstInfoId, id, info);
        return info;
    }

    template <class T>
    static void Place(std::vector<engine::Ref<T>>& array, int32_t first, int32_t id, T* info) {
        // The slot is the distance from the table's first id: with first 4001, id 4003 gives index
        // 2, and an empty table grows to three slots with two holes. An id below first is not
        // allowed, as the negative difference would become a huge size_t. Placing an id again
        // replaces the earlier definition.
        const size_t index = size_t(id - first);
        if (array.size() <= index) array.resize(index + 1);
        array[index] = info;
    }

    std::unique_ptr<engine::Application> m_App;
    Inventory* m_Inv = nullptr;  // the profile
};

}  // namespace profile_test
