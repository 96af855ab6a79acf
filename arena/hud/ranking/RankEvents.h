#pragma once
// The two ranking events of the network manager, as the ranking panels
// listen to them: `panel` has OnRankDataChange and OnMyRankDataChange.

#include "realtime/client/NetworkManager.h"

namespace Zestrun {

template <class Panel>
void ListenToRanks(Panel* panel) {
    NetworkManager* net = NetworkManager::I();
    net->OnRankDataChange.Add({panel, &Panel::OnRankDataChange});
    net->OnMyRankDataChange.Add({panel, &Panel::OnMyRankDataChange});
}

// Unsubscribes, unless the network manager is already gone.
template <class Panel>
void StopListeningToRanks(Panel* panel) {
    if (NetworkManager::IsDestroy()) return;
    if (NetworkManager* net = NetworkManager::Live()) {
        net->OnRankDataChange.Remove({panel, &Panel::OnRankDataChange});
        net->OnMyRankDataChange.Remove({panel, &Panel::OnMyRankDataChange});
    }
}

}  // namespace Zestrun
