#pragma once
// FriendReport — the run's friend lines, after each frame:
//   friends: account <code>   the profile's friend code was set during the
//                             run (a registration; a loaded code is silent)
//   friends: upload ok        the profile's online info turned clean
//   friends: loaded <f> friends, <r> recommended, <q> requests, <d> dig runs
//                             the friend manager's full load succeeded
// The account id and password are never printed.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/object/Ref.h"

class FriendManager;

class FriendReport {
public:
    using Printer = std::function<void(const std::string&)>;

    explicit FriendReport(Printer print) : m_Print(std::move(print)) {}
    ~FriendReport();

    void Frame();

private:
    void OnReload();

    Printer m_Print;
    std::optional<std::string> m_Code;   // the friend code last seen (none before the profile loaded)
    bool m_Dirty = false;                // the online info was dirty last frame
    engine::Ref<FriendManager> m_Friends;  // the manager whose reload is watched
    bool m_Reloaded = false;             // a reload happened since the last frame
};
