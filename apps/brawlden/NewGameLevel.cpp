#include "NewGameLevel.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/events/Delegate.h"
#include "profile/Inventory.h"
#include "profile/records/CharAttrib.h"

namespace {

int32_t s_Level = 1;  // the level asked for

// Once the start-up finished: only a new game, and only up to the level.
void Apply() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv || !inv->isNewGame || s_Level <= 1) return;
    const std::vector<int32_t>& table = *CharAttrib::expTable;
    int64_t need = -int64_t(inv->exp);
    for (int32_t level = std::max(1, inv->kingLevel); level < s_Level && size_t(level) + 1 < table.size(); ++level)
        need += table[size_t(level)];
    if (need > 0) inv->gainExp(static_cast<int32_t>(std::min<int64_t>(need, INT32_MAX)));
    inv->IsDirty(true);
    std::printf("profile: new game at king level %d\n", inv->kingLevel);
}

}  // namespace

void NewGameLevel::Install(int32_t level) {
    s_Level = level;
    Inventory::finishedResourceLoadEvent->Add(engine::Delegate<void()>(&Apply));
}
