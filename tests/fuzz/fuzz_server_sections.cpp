// Feeds arbitrary bytes, read as a server-data document, through the
// connection manager's dispatch: the agents' table reader meets every value
// of every section, and loadSetting reads the document too. Picture
// addresses are made unfetchable first (every "http" loses its scheme), so
// no input reaches the network and every picture fails: the item mall then
// never stores a group, the cross-promotion never a banner, the keycode
// banners, the token event, the setting banners and the wishing pool's
// prizes hold no picture. No
// agent lets the input throw (the dispatch would log the section).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "foundation/config/GameConfig.h"
#include "foundation/json/JSONObjectParser.h"
#include "profile/services/ConnectionManager.h"
#include "tests/fuzz/UnfetchableAddresses.h"
#include "profile/services/X7093KeycodeData.h"
#include "profile/services/sections/SettingDataFormatted.h"
#include "profile/shop/TokenEventDetailData.h"
#include "profile/shop/WishingPoolPrizeDataFormatted.h"

namespace {

void Fail() { std::abort(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Application* app = [] {
        auto* a = new engine::Application();
        // The dispatch guards each loader and logs a section that threw: an
        // agent let outside input throw.
        engine::Log::SetSink([](const engine::LogEntry& entry) {
            if (entry.text.rfind("server data: the section", 0) == 0) Fail();
        });
        GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
        return a;
    }();
    (void)app;
    std::string text(reinterpret_cast<const char*>(data), size);
    fuzz_input::BreakHttpSchemes(text);
    JSONObjectPtr document;
    try {
        document = JSONObjectParser::parseJSONObject(text);
    } catch (const std::exception&) {
        return 0;  // not JSON: the server-data agent refuses it before any section
    }
    if (!document) return 0;

    engine::GameObject* owner = engine::GameObject::Create("ConnectionManager");
    ConnectionManager* m = owner->AddComponent<ConnectionManager>();
    m->m_LoadedServerData = true;  // the loaders only: no request of its own
    try {
        m->Dispatch(document);
        m->loadSetting(document);  // the banner reader, outside the dispatch
    } catch (const std::exception&) {
        Fail();
    }
    // The routine loaders run on the manager; each picture fails at once and
    // takes at most a frame, and there are fewer pictures than input bytes.
    for (size_t i = 0; i < size + 4; ++i) engine::Application::StepFrame(0.02);

    if (m->DownloadItemmallDataFormatedDict) Fail();  // no group without its picture
    if (!m->m_CrossExtensionGroupDataList.empty()) Fail();
    for (const auto& banner : m->X7093KeycodeDataList)
        if (!banner || banner->Texture || banner->TextureOwner) Fail();
    if (m->TokenEventDetail && (m->TokenEventDetail->TokenImage || !m->TokenEventDataList)) Fail();
    if (m->DownloadDayGiftDataList && m->DownloadDayGiftDataList->empty()) Fail();
    if (m->SettingDataFormatted && (m->SettingDataFormatted->Banner1 || m->SettingDataFormatted->Banner2)) Fail();
    // A wishing pool holds its eight prizes, none with a picture (only
    // prizes without picture address pass); a lucky draw has rows and groups.
    if (m->WishingPoolData && (!m->WishingPoolPrizeDataFormattedList || m->WishingPoolPrizeDataFormattedList->size() != 8)) Fail();
    if (m->WishingPoolPrizeDataFormattedList)
        for (const auto& prize : *m->WishingPoolPrizeDataFormattedList)
            if (!prize || !prize->m_PrizeData || prize->m_Texture) Fail();
    if (m->LuckyDrawDetail && (m->LuckyDrawDetail->empty() || !m->LuckyDrawDataList || m->LuckyDrawDataList->empty())) Fail();
    engine::GameObject::DestroyImmediate(owner);
    return 0;
}
