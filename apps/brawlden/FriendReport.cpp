/*
 * Compares the profile and the friend manager with what was seen on earlier frames and prints a
 * line for each difference found. The reload callback only raises a flag; the next Frame that gets
 * past the profile check reads the list sizes and prints them. Nothing is compared or subscribed
 * until the profile has finished loading.
 */
#include "FriendReport.h"

#include "engine/core/events/Delegate.h"
#include "profile/Inventory.h"
#include "social/friends/FriendManager.h"

FriendReport::~FriendReport() {
    if (FriendManager* friends = m_Friends.Get(); friends && !FriendManager::IsDead())
        friends->onFriendManagerReload.Remove(engine::Delegate<void()>(this, &FriendReport::OnReload));
}

void FriendReport::OnReload() { m_Reloaded = true; }

void FriendReport::Frame() {
    const Inventory* inv = Inventory::mainInstance();
    if (!inv || !inv->loadGameFinished) return;
    const std::string code = inv->playerFriendCode.value_or(std::string());
    // The first code is stored silently even when empty, so a later change from empty to a real
    // code is printed as a new account.
    if (!m_Code) {
        m_Code = code;  // what the save held
    } else if (code != *m_Code) {
        m_Code = code;
        if (!code.empty()) m_Print("friends: account " + code);
    }
    const bool dirty = inv->IsOnlineInfoDirty();
    if (m_Dirty && !dirty) m_Print("friends: upload ok");
    m_Dirty = dirty;
    FriendManager* friends = FriendManager::Registered();
    if (friends && friends != m_Friends.Get()) {
        m_Friends = engine::Ref<FriendManager>(friends);
        friends->onFriendManagerReload.Add(engine::Delegate<void()>(this, &FriendReport::OnReload));
    }
    if (m_Reloaded && friends) {
        m_Reloaded = false;
        m_Print("friends: loaded " + std::to_string(friends->m_FriendList.size()) + " friends, " +
                std::to_string(friends->m_SystemRecommandList.size()) + " recommended, " +
                std::to_string(friends->m_FriendRequestList.size()) + " requests, " +
                std::to_string(friends->m_DigRecordList.size()) + " dig runs");
    }
}
