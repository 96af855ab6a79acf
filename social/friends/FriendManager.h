#pragma once
// FriendManager — the one owner of the player's friend state for the run.
//
// One manager per run, kept across scene loads: the first to be created
// registers, a later copy destroys its own object at creation. Instance()
// makes one on a new object "FriendManager" when none is live. IsDead() is
// true from the registered manager's destruction until a new one registers,
// so a subscriber leaving while the game shuts down can skip the manager
// rather than make a new one.
//
// The menus subscribe to its change events while enabled and leave when
// disabled; the friend-server requests that raise them are added beside.
//
// The friend-server requests are virtual. This manager has no friend
// service behind it: each request reports NET_FAILED to its handler at
// once, and the first of the run logs that the service is not there.
// Tests register a scripted manager in its place (a derived component
// created before anything asks for Instance()).

#include <string>

#include "engine/core/app/Static.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/events/Event.h"
#include "social/friends/FriendNetCode.h"
#include "foundation/util/PeristentSingleton.h"

class FriendManager : public PeristentSingleton<FriendManager> {
    BD_REFLECT_OBJECT(FriendManager)
public:
    // The registered manager; made on a new object when there is none.
    static FriendManager* Instance() { return I(); }
    // True once the registered manager was destroyed (until a new one registers).
    static bool IsDead() { return IsDestroy(); }

    engine::Event<> onFriendManagerReload;  // the friend lists were loaded again
    engine::Event<> onFriendListChanged;    // a friend was added or removed

    bool m_IsReady = true;  // no friend-list load is running

    using ResultHandler = engine::Delegate<void(FriendNetCode)>;
    // The outcome and the server's message ("" when it sent none).
    using MessageHandler = engine::Delegate<void(FriendNetCode, std::string)>;
    // Registers a server account under the profile's player name; the
    // handler hears the outcome.
    virtual void RegisterAccount(ResultHandler handler);
    // Uploads the player's public account data when it changed (else
    // succeeds at once); the handler hears the outcome and the message.
    virtual void UploadAccountData(MessageHandler handler);
    // Loads the friend lists; NET_SUCCESS once they are loaded.
    virtual void InitFriendList(ResultHandler handler);

protected:
    // Reports NET_FAILED for a request without a friend service.
    static void NoService(const char* request, const ResultHandler& handler);

private:
    static engine::Static<bool> s_ToldNoService;  // the missing service was logged this run
};
