#pragma once
// UIPromoteCharPanelBase — what the menus ask of the promoted-character
// screen: whether the server promotes a character. The screen derives from it.

class UIPromoteCharPanelBase {
public:
    // True when the connection manager holds at least one promoted character.
    static bool IsRunningActivity();
};
