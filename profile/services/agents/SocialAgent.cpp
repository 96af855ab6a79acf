/*
 * Reads the "social" switch synchronously and replaces the stored row only on success, before the
 * callback runs.
 */
#include "profile/services/agents/SocialAgent.h"

#include "profile/services/sections/SectionAgents.h"

void SocialAgent::DoWorkSync(std::any param, Callback callback) {
    // The leading :: names the class, because the member SocialData hides it inside this scope.
    std::shared_ptr<::SocialData> row = server_sections::ReadSwitch<::SocialData>(*this, param);
    const bool ok = row != nullptr;
    if (ok) SocialData = std::move(row);
    if (callback) callback(ok);
}
