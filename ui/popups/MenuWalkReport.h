#pragma once
// MenuWalkReport — lines the menus hand to a walk's reporter: the menus say
// what they did ("handover: ...", "panel: ..."), the reporter of a scripted
// walk listens and prints them among its own. Nothing listens in a normal
// run, and a line then goes nowhere. The lines carry ids and names only.

#include <functional>
#include <string>

#include "engine/core/app/Static.h"

class MenuWalkReport {
public:
    using Listener = std::function<void(const std::string&)>;

    // The reporter; a later call replaces it, an empty one stops listening.
    static void Listen(Listener listener);
    // Hands a line to the reporter, when one listens.
    static void Say(const std::string& line);
    // Whether a reporter listens (a caller skips building its lines otherwise).
    static bool Listening() { return static_cast<bool>(*s_Listener); }

private:
    static engine::Static<Listener> s_Listener;  // the reporter, or empty
};
