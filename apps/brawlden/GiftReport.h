#pragma once
// GiftReport — the walk's gift lines, watched after each frame of a run
// (UIScript::FrameWatch, after the shop's):
//   gift: free login <UniqueId> taken       a free login gift added to the
//        profile's taken list
//   daylogin: picked <track> day <d>         a day-gift track's taken count
//        rising to d
//   daylogin: <track> day <d> <status>, <n> slots   the daily login screen
//        shown: its track, the day its gain button acts on (the next day to
//        take, the last one once all are taken) with that slot's status, and
//        the track's slot count; again at each change while it is shown
//   keycode: product <identifier> <Ok|not delivered>   an SDK keycode answer
//        received while the gift-code popup is shown that names a catalogue
//        product, by the catalogue's identifier: Ok once its purchase
//        record counted up
//   keycode: custom <n> entries              such an answer that names no
//        product: the whole entries of its prize list (0 for a refused one)
//   goodies: month card <d> days, can take <yes|no>   the card-gift popup
//        shown with the month card switched on, on the server date; again
//        at each change while it is shown
// The first look at a loaded profile only reads its counts. An answer's
// text is never printed.

#include <functional>
#include <string>

class GiftReport {
public:
    using Printer = std::function<void(const std::string&)>;
    // One look at the gifts: prints what changed since the last look.
    static void Watch(const Printer& print);
};
