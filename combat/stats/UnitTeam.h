#pragma once
// UnitTeam — the units of one side of a battle, in join order. The battle
// driver keeps the player's team (and the rival's in a ladder battle); a
// unit leaves its team when it is destroyed.

#include <memory>
#include <vector>

class CharAttrib;
class Unit;

class UnitTeam {
public:
    std::vector<Unit*> units;  // members in join order

    void Add(Unit* unit);
    void Remove(Unit* unit);
    bool Contains(const Unit* unit) const;
    size_t Count() const { return units.size(); }

    // The owned-character record of every member whose stats are a
    // character's, in team order; other members are skipped.
    std::vector<std::shared_ptr<CharAttrib>> enumCharAttrib() const;
};
