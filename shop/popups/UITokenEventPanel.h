#pragma once
// UITokenEventPanel — the token event screen. What the widgets read of it:
// whether the event runs now.

class UITokenEventPanel {
public:
    // True when the connection manager holds the token event's record and at
    // least one of its rewards, and the event ends later than the local now.
    static bool IsRunningActivity();
};
