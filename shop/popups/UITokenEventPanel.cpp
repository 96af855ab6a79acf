/*
 * Keeps no state: every call asks the token event agent anew.
 */
#include "shop/popups/UITokenEventPanel.h"

#include "profile/shop/TokenEventDataAgent.h"

bool UITokenEventPanel::IsRunningActivity() { return TokenEventDataAgent::IsEventRunning(); }
