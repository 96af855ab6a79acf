#pragma once
// DrawReport — the walk's draw lines, watched after each frame of a run
// (UIScript::FrameWatch, after the gifts'):
//   egg: drew <n>, won <w>, bonus <b>   the profile's eggs drawn today rising
//        by n: w prizes in the egg screen's last draw, b every-ten bonuses
//        granted with it (the profile's DrawEgg10Count entry rising by b)
//   egg: opened <n>                     the hub's egg presentation ending its
//        opening, with n eggs shown
//   luckydraw: draw <k> <free|cost c>   the profile's lucky draws rising to
//        k: free when none was drawn before, else the shown row's price c
//   luckydraw: stopped at <deg>         the disc's spin ending, its rotation
//        in whole degrees
//   luckydraw: <n> draws left, button <on|off>   the lucky draw screen shown
//        and not drawing: the draws left its count text shows and whether
//        its draw button takes presses; again at each change
//   wish: draw <prize> <virtual|real>   a confirmed wishing-pool draw, with
//        the kind of the first prize of that name ("unknown" for none)
//   wish: registered | wish: registration failed   the server's answer to a
//        real prize's contact data (the data itself is never printed)
// The first look at a loaded profile only reads its counts.

#include <functional>
#include <string>

class DrawReport {
public:
    using Printer = std::function<void(const std::string&)>;
    // One look at the draws: prints what changed since the last look.
    static void Watch(const Printer& print);
};
