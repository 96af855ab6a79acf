#pragma once
// SoldierGroupTeam — the formations of one side of a formation fight, in
// their order, with the side's supporter.

#include <memory>
#include <vector>

#include "engine/core/reflect/Reflection.h"

class CharAttrib;
class SoldierGroup;
class SupporterAttrib;

class SoldierGroupTeam : public std::vector<SoldierGroup*> {
public:
    std::shared_ptr<SupporterAttrib> teamSupporter;  // the side's supporter

    // Each formation's character, in order.
    std::vector<std::shared_ptr<CharAttrib>> enumCharAttrib() const;
    // SP of the formations still standing.
    int TotalSp() const;
};
