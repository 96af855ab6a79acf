#pragma once
// UIBossChallengePanelBase — what the menus ask of the boss challenge
// screen: whether the server sent the period's timed challenge. The screen
// derives from it.

class UIBossChallengePanelBase {
public:
    // True when the connection manager holds the timed challenge's record.
    static bool IsRunningActivity();
};
