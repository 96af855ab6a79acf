#pragma once
// A profile over the content pack's offline tables, the grant manager, the
// server-state manager and the analytics front switched on; the events the
// SDK stand-in received are read back by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android/AndroidJava.h"
#include "foundation/config/GameConfig.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/FlurryPluginHelper.h"
#include "tests/profile/inventory/InventoryFixture.h"

namespace profile_test {

class GrantsFixture : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        m_SavedFlurry = GameConfig::EnableFlurry;
        GameConfig::EnableFlurry = true;
        FlurryPluginHelper::Init("test-key");
        m_Inv = MakeProfile();
        Frame();
        m_Inv->purchasedItemmallArray.clear();
        m_Inv->keycodeUsedArray.clear();
        m_Inv->vipLevelSave = 0;
        m_Inv->cash = 0;
        m_Inv->goldcoin = 0;
        m_Grants = OfflineManager::Instance();
        m_Server = ConnectionManager::Instance();
        m_Server->ServerDate = engine::DateTime::Today();
        m_Server->loadServerDataOk = true;
        engine::AndroidBridge::Clear();
    }
    void TearDown() override {
        GameConfig::EnableFlurry = m_SavedFlurry;
        engine::AndroidBridge::Clear();
        InventoryFixture::TearDown();
    }

    // "key=value" of every parameter of every event of that name, in order.
    static std::vector<std::string> Events(const char* name) {
        std::vector<std::string> out;
        for (const auto& call : engine::AndroidBridge::Calls()) {
            if (call.method != "logEvent" || call.args.size() < 2) continue;
            if (call.args[0] != engine::JavaValue(std::string(name))) continue;
            for (const auto& [key, value] : std::get<engine::JavaStringMap>(call.args[1]).pairs)
                out.push_back(key + "=" + value);
        }
        return out;
    }
    // Every event sent, by name, in order.
    static std::vector<std::string> EventNames() {
        std::vector<std::string> out;
        for (const auto& call : engine::AndroidBridge::Calls())
            if (call.method == "logEvent" && !call.args.empty())
                if (const auto* name = std::get_if<std::string>(&call.args[0])) out.push_back(*name);
        return out;
    }

    OfflineManager* m_Grants = nullptr;
    ConnectionManager* m_Server = nullptr;
    bool m_SavedFlurry = false;
};

}  // namespace profile_test
