#include "social/friends/FriendManager.h"

#include <string>

#include "engine/core/app/Log.h"

BD_REGISTER_TYPE(FriendManager)

void FriendManager::Reflect(engine::TypeBuilder<FriendManager>& type) {
    type.Base<engine::Component>();  // run-time state only: nothing of it is authored
}

engine::Static<bool> FriendManager::s_ToldNoService{false};

void FriendManager::RegisterAccount(ResultHandler handler) { NoService("RegisterAccount", handler); }

void FriendManager::UploadAccountData(MessageHandler handler) {
    NoService("UploadAccountData", {});
    if (handler) handler(FriendNetCode::NET_FAILED, std::string());
}

void FriendManager::InitFriendList(ResultHandler handler) { NoService("InitFriendList", handler); }

void FriendManager::NoService(const char* request, const ResultHandler& handler) {
    if (!*s_ToldNoService) {
        s_ToldNoService = true;
        engine::Log::Warning(std::string("FriendManager::") + request +
                             ": the friend service is not there; requests fail");
    }
    if (handler) handler(FriendNetCode::NET_FAILED);
}
