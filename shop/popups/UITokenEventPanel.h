#pragma once
// UITokenEventPanel — the token event screen. What the widgets read of it:
// whether the event runs now.

class UITokenEventPanel {
public:
    // True when the token event's record and at least one reward arrived from
    // the server and its end time is later than now. The connection manager
    // holds no token event yet, so this answers false until it does.
    static bool IsRunningActivity();
};
