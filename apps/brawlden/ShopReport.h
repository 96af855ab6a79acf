#pragma once
// ShopReport — the walk's shop lines, watched after each frame of a run
// (UIScript::FrameWatch):
//   shop: page <name>, <n> slots, <h> hidden   a shop page shown once the
//        shop screen is ready; the item page once each reply is in; the
//        cash page (its five packs) once it started
//   shop: bought <id> <status>        a character or item slot's purchase
//        attempt (product id or offer UniqueId)
//   shop: bought <identifier> Ok      a cash pack's purchase, seen as its
//        purchase record counting up (the packs raise no event)
//   shop: offer <UniqueId> bought mark shown   an item slot's bought mark
//        turning on (or shown on a new slot)
//   buy popup: packs <names>          the buy popup displayed: its shown
//        packs in order, "cash2-highlighted" for the highlighted pack 2
//   cash page: first-buy mark <shown|hidden>   the cash page shown, and at
//        each change while it is
// Purchases of the same frame print in the order the slots reported them,
// then the pack records in record order.

#include <functional>
#include <string>

class ShopReport {
public:
    using Printer = std::function<void(const std::string&)>;
    // One look at the shop: prints what changed since the last look.
    static void Watch(const Printer& print);
};
