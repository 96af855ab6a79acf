#include "arena/runtime/InventoryNet.h"

#include "engine/core/app/Static.h"

namespace Zestrun {

namespace {
engine::Static<std::unique_ptr<InventoryNet>> s_Instance;  // made on first use
}

InventoryNet& InventoryNet::I() {
    if (!*s_Instance) *s_Instance = std::make_unique<InventoryNet>();
    return **s_Instance;
}

}  // namespace Zestrun
