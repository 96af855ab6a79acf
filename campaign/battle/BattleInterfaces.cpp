#include "campaign/battle/INearestTargetSearch.h"
#include "campaign/battle/IPrizeClaimer.h"

BD_REGISTER_TYPE(IPrizeClaimer)
BD_REGISTER_TYPE(INearestTargetSearch)
