#include "profile/services/ConnectionManager.h"

#include "profile/rewards/AchievementQuestData.h"
#include "profile/services/CrossExtensionGroupDataFormatted.h"
#include "profile/services/HorseLightData.h"
#include "profile/services/X7093KeycodeData.h"
#include "profile/services/advert/NewTarvoData.h"

BD_REGISTER_TYPE(ConnectionManager)

engine::Static<engine::Event<>> ConnectionManager::OnEnableSocialEvent;
engine::Static<engine::Event<>> ConnectionManager::OnEnableMonthCardEvent;
engine::Static<engine::Event<>> ConnectionManager::OnEnableMemberCardEvent;
engine::Static<engine::Event<>> ConnectionManager::OnUpdateCrossExtensionEvent;

void ConnectionManager::Reflect(engine::TypeBuilder<ConnectionManager>& type) {
    type.Base<engine::Component>();  // run-time state only: nothing of it is authored
}
