#pragma once
// A fresh engine for the profile's own tests: the build settings of the
// content pack, a temporary persistent-data folder, a fixed clock and time
// zone, and a profile whose authored fields a test sets before it starts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Clock.h"
#include "engine/core/time/DateTime.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/defs/CharHelperInfoRes.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/records/PartyGroup.h"
#include "profile/records/SupporterAttrib.h"

namespace profile_test {

class InventoryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bd-profile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Data = pattern;
        GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
        ASSERT_TRUE(engine::DateTime::SetLocalTimeZone("Asia/Shanghai"));
        Restart();
    }
    void TearDown() override {
        m_Loader.reset();
        m_App.reset();
        engine::CredentialStore::Reset();
        std::error_code ec;
        std::filesystem::remove_all(m_Data, ec);
    }

    // Starts the engine (again: a new run) over the same data folder.
    void Restart() {
        m_Loader.reset();
        m_App.reset();
        engine::CredentialStore::Reset();
        m_App = std::make_unique<engine::Application>();
        m_Loader = std::make_unique<engine::ContentLoader>(BD_CONTENT_DIR);
        m_Loader->Install();
        engine::Folders::SetContentRoot(BD_CONTENT_DIR);
        engine::Folders::SetPersistentDataPath(m_Data);
        GameConfig::OnlineMode = false;
        SetNow(m_Now);
    }

    // Sets the simulated wall clock to a local time.
    static void SetNow(engine::DateTime local) {
        const engine::DateTime utc = local.ToUniversalTime();
        engine::Clock::SetWallClockMs((utc.Ticks() - engine::Clock::UnixEpochTicks) / 10000);
    }

    // A profile on a new object; `author` sets what a scene would author
    // before the profile's creation runs.
    Inventory* MakeProfile(const std::function<void(Inventory&)>& author = {}) {
        engine::GameObject* go = engine::GameObject::Create("Profile");
        go->SetActive(false);
        Inventory* inv = go->AddComponent<Inventory>();
        inv->charInfoRes = go->AddComponent<CharInfoRes>();
        inv->invItemInfoRes = go->AddComponent<InvItemInfoRes>();
        inv->supporterInfoRes = go->AddComponent<SupporterInfoRes>();
        inv->charHelperInfoRes = go->AddComponent<CharHelperInfoRes>();
        m_Inv = inv;
        if (author) author(*inv);
        go->SetActive(true);
        return inv;
    }

    static void Frame() { engine::Application::StepFrame(1.0 / 60.0); }

    InvItemInfo* Item(int32_t id, InvItemClass cls = InvItemClass::EQUIP, int32_t maxQty = 1) {
        auto* info = engine::GameObject::Create("Item" + std::to_string(id))->AddComponent<InvItemInfo>();
        info->itemId = id;
        info->itemClass = cls;
        info->maxQty = maxQty;
        Place(m_Inv->invItemInfoRes->itemInfoArray, m_Inv->invItemInfoRes->firstInfoId, id, info);
        return info;
    }
    CharInfo* Char(int32_t id) {
        auto* info = engine::GameObject::Create("Char" + std::to_string(id))->AddComponent<CharInfo>();
        info->charInfoId = id;
        info->initLevel = 1;
        info->maxRare = 5;
        Place(m_Inv->charInfoRes->charInfoArray, m_Inv->charInfoRes->firstInfoId, id, info);
        return info;
    }
    SupporterInfo* Supporter(int32_t id) {
        auto* info = engine::GameObject::Create("Supporter" + std::to_string(id))->AddComponent<SupporterInfo>();
        info->charInfoId = id;
        Place(m_Inv->supporterInfoRes->supporterInfoArray, m_Inv->supporterInfoRes->firstInfoId, id, info);
        return info;
    }
    template <class T>
    static void Place(std::vector<engine::Ref<T>>& array, int32_t first, int32_t id, T* info) {
        const size_t index = size_t(id - first);
        if (array.size() <= index) array.resize(index + 1);
        array[index] = info;
    }

    std::filesystem::path SavePath() const { return m_Data / Inventory::saveFilename; }
    std::string ReadSave() const {
        std::ifstream in(SavePath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteSave(const std::string& text) const {
        std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
        out << text;
    }

    engine::DateTime m_Now{2027, 3, 10, 12, 0, 0, engine::DateTimeKind::Local};  // the clock at each start
    std::filesystem::path m_Data;                // the persistent-data folder
    std::unique_ptr<engine::Application> m_App;  // the engine of the test
    std::unique_ptr<engine::ContentLoader> m_Loader;  // scenes and resources of the content pack
    Inventory* m_Inv = nullptr;                  // the last profile made
};

}  // namespace profile_test
