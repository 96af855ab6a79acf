#pragma once
// UICashLuckyDrawPanelBase — what the menus ask of the lucky draw screen:
// whether a lucky draw runs. The screen derives from it.

class UICashLuckyDrawPanelBase {
public:
    // True when the connection manager holds at least one lucky draw event
    // and at least one prize group.
    static bool IsRunningActivity();
};
