#include "profile/services/ConnectionManager.h"

#include "profile/rewards/AchievementQuestData.h"
#include "profile/services/CrossExtensionGroupData.h"
#include "profile/services/HorseLightData.h"

BD_REGISTER_TYPE(ConnectionManager)

engine::Static<engine::Event<>> ConnectionManager::OnEnableSocialEvent;

void ConnectionManager::Reflect(engine::TypeBuilder<ConnectionManager>& type) {
    type.Base<engine::Component>();  // run-time state only: nothing of it is authored
}
