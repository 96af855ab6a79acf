#pragma once
// MonthCardData, MemberCardData — the server switches of the month card and
// the member card (sections "monthCard" and "memberCard"): whether the
// card's offer and daily gift are on.

#include "engine/core/reflect/Reflection.h"

class MonthCardData {
    BD_REFLECT_RECORD(MonthCardData)

    bool Enable = false;  // a cell "0" reads false, anything else true
};

class MemberCardData {
    BD_REFLECT_RECORD(MemberCardData)

    bool Enable = false;  // a cell "0" reads false, anything else true
};
