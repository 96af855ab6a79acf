/*
 * Reads the registered connection manager's pool record; a missing manager or a missing record
 * counts as no pool.
 */
#include "shop/popups/UIWishingPoolPanelBase.h"

#include "profile/services/ConnectionManager.h"
#include "profile/shop/WishingPoolData.h"

bool UIWishingPoolPanelBase::IsRunningActivity() {
    const ConnectionManager* connection = ConnectionManager::Registered();
    return connection && connection->WishingPoolData && connection->WishingPoolData->Id > 0;
}
