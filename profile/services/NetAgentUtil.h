#pragma once
// NetAgentUtil — what the friend-server requests share. HASH_SALT is the
// salt mixed into the signature of signed friend requests; it starts empty
// and the profile sets it on its creation from the build setting
// "friend_hash_salt" (docs/CONFIG.md). It is a secret: never logged.
// The values of the friend requests' queries are form-escaped with
// FormEncoder (profile/services/FormEncoder.h), as the setting server's are.

#include <string>

#include "engine/core/app/Static.h"

class NetAgentUtil {
public:
    NetAgentUtil() = delete;

    static engine::Static<std::string> HASH_SALT;  // salt of the friend-request signature
};
