#include "social/friends/FriendManager.h"

BD_REGISTER_TYPE(FriendManager)

void FriendManager::Reflect(engine::TypeBuilder<FriendManager>& type) {
    type.Base<engine::Component>();  // run-time state only: nothing of it is authored
}
