// Fuzzes what the shop reads from outside as codes: store product
// identifiers (SDK callbacks) and gift keycodes (typed or scanned), over the
// content pack's catalogue and gift-code tables. Nothing may throw; a
// product number names the text ignoring ASCII case; a VIP level is one of
// the known levels or 0; a code outside the searched lengths is never found.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/io/Folders.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/shop/ItemmallAgent.h"
#include "profile/shop/ItemmallManager.h"
#include "profile/shop/KeycodeAgent.h"
#include "profile/shop/OrdinalNoCase.h"
#include "tests/fuzz/FuzzProfile.h"

namespace {

struct World {
    engine::Application app;
    World() {
        engine::Log::SetSink([](const engine::LogEntry&) {});  // refusals log; the run need not print them
        GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
        engine::Folders::SetContentRoot(BD_CONTENT_DIR);
        engine::GameObject::Create("Profile")->AddComponent<Inventory>();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_profile::Kept<World>();
    const std::string text(reinterpret_cast<const char*>(data), size);

    const ProductIdEnum product = ItemmallManager::ProductIdentifierToProductIdEnum(text);
    if (product != ProductIdEnum::none &&
        !EqualsOrdinalNoCase(engine::TypeOf<ProductIdEnum>()->EnumName(int64_t(product)), text))
        std::abort();

    const OfflineManager::ProductDelivery delivery = OfflineManager::ParseProductIdentifier(text);
    if (delivery.vipLevel < 0 || delivery.vipLevel > GameConfig::MAX_VIP_LEVEL) std::abort();
    if (delivery.kind != OfflineManager::ProductDelivery::Kind::Vip && delivery.vipLevel != 0) std::abort();
    VipAgent vip{engine::Text(text)};
    if (vip.VipLevel() != delivery.vipLevel) std::abort();
    if (vip.VipLevel() == 0 && vip.CheckBuyStatus() == ItemmallStatus::Ok) std::abort();

    KeycodeAgent code{engine::Text(text)};
    const KeycodeStatus status = code.CheckStatus();
    if (status != KeycodeStatus::NoKeycodeFound && (text.empty() || text.size() > KeycodeAgent::MaxKeycodeLength))
        std::abort();
    return 0;
}
