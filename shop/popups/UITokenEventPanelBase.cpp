/*
 * Holds no answer of its own; the token event agent decides.
 */
#include "shop/popups/UITokenEventPanelBase.h"

#include "profile/shop/TokenEventDataAgent.h"

bool UITokenEventPanelBase::IsRunningActivity() { return TokenEventDataAgent::IsEventRunning(); }
