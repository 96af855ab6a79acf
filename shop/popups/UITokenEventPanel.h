#pragma once
// UITokenEventPanel — the token event screen. What the widgets read of it:
// whether the event runs now.

class UITokenEventPanel {
public:
    // Whether the token event runs now (TokenEventDataAgent::IsEventRunning).
    static bool IsRunningActivity();
};
