#pragma once
// UITutorSystem — the scripted tutorials' front. What the UI toolkit reads
// of it: whether a scripted tutorial runs now. The tutorials' own screens
// complete the class.

#include "engine/core/app/Static.h"

class UITutorSystem {
public:
    UITutorSystem() = delete;

    static engine::Static<bool> InTutorMode;  // a scripted tutorial runs; popups that must not interrupt it refuse
};
