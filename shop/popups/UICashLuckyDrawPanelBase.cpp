/*
 * Answers from the connection manager's two lists alone: a missing manager, a null list or an
 * empty list gives false.
 */
#include "shop/popups/UICashLuckyDrawPanelBase.h"

#include "profile/services/ConnectionManager.h"

bool UICashLuckyDrawPanelBase::IsRunningActivity() {
    const ConnectionManager* connection = ConnectionManager::Registered();
    return connection && connection->LuckyDrawDetail && !connection->LuckyDrawDetail->empty() &&
           connection->LuckyDrawDataList && !connection->LuckyDrawDataList->empty();
}
