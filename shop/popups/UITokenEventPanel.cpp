#include "shop/popups/UITokenEventPanel.h"

#include "engine/core/time/DateTime.h"
#include "profile/services/ConnectionManager.h"
#include "profile/shop/TokenEventDetailData.h"
#include "profile/shop/TokenEventItemData.h"

bool UITokenEventPanel::IsRunningActivity() {
    const ConnectionManager* connection = ConnectionManager::Registered();
    if (!connection || !connection->TokenEventDetail || !connection->TokenEventDataList ||
        connection->TokenEventDataList->empty())
        return false;
    return connection->TokenEventDetail->EndTime > engine::DateTime::Now();
}
