#include "shop/popups/UITokenEventPanel.h"

bool UITokenEventPanel::IsRunningActivity() { return false; }
