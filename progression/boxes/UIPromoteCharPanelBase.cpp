/*
 * Reports whether promoted characters are held; a missing manager, a missing list and an empty
 * list give false.
 */
#include "progression/boxes/UIPromoteCharPanelBase.h"

#include "profile/services/ConnectionManager.h"

bool UIPromoteCharPanelBase::IsRunningActivity() {
    const ConnectionManager* connection = ConnectionManager::Registered();
    return connection && connection->NetPromoteCharDataList && !connection->NetPromoteCharDataList->empty();
}
