#pragma once
// ArenaCommandDemo — drives the arena's command layer against the stand-in
// backend of --backend-peer, one step after the other:
//   1. a signed friend request to playeraction.php;
//   2. a keycode command (t=2) that succeeds: its rewards and the player's
//      Cash and Goldcoin from the reply's synchronisation data;
//   3. one whose first reply the stand-in holds past the 20 s deadline:
//      it is resent once and the resend succeeds (t=3);
//   4. one the stand-in fails with code 509 (the fail handler, t=4);
//   5. one whose reply carries a wrong digest: the network popup (text 8
//      of the group Popup); the demo presses its OK once the reply is
//      mended, and the resend succeeds.
// Each step logs one line ("friend: ...", "arena: ..."); no line holds the
// token, the password or a query. Without the stand-in it says so and does
// nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "ui/popups/arena/ZestrunPopupBasePanel.h"

namespace backendpeer {
class BackendServer;
}

class ArenaCommandDemo : public engine::Component {
    BD_REFLECT_OBJECT(ArenaCommandDemo)
public:
    engine::Ref<Zestrun::PopupPanel> m_Hub;  // the scene's arena popup hub

    // The stand-in of --backend-peer while it runs (set by the game); none without.
    static backendpeer::BackendServer* Peer;

    void OnStarted() override;

private:
    engine::Routine Run();
};
