/*
 * Answers from the presence of DownloadBossChallengeData alone; without a registered connection
 * manager the answer is false.
 */
#include "progression/boxes/UIBossChallengePanelBase.h"

#include "profile/services/ConnectionManager.h"

bool UIBossChallengePanelBase::IsRunningActivity() {
    const ConnectionManager* connection = ConnectionManager::Registered();
    return connection && connection->DownloadBossChallengeData != nullptr;
}
