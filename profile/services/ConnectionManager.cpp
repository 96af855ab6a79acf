#include "profile/services/ConnectionManager.h"

#include "profile/rewards/AchievementQuestData.h"

BD_REGISTER_TYPE(ConnectionManager)

void ConnectionManager::Reflect(engine::TypeBuilder<ConnectionManager>& type) {
    type.Base<engine::Component>().Field("loadServerDataOk", &ConnectionManager::loadServerDataOk);
}
