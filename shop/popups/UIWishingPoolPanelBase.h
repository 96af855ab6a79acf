#pragma once
// UIWishingPoolPanelBase — what the menus ask of the wishing pool screen:
// whether a pool runs. The screen derives from it.

class UIWishingPoolPanelBase {
public:
    // True when the connection manager holds a pool record whose Id is above 0.
    static bool IsRunningActivity();
};
