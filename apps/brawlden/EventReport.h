#pragma once
// EventReport — the walk's event lines, watched after each frame of a run
// (UIScript::FrameWatch, after the gifts'):
//   topup: <n> tiers, <req> <locked|open|claimed> ...   the top-up reward
//        popup shown: its tiers in order, each locked below its
//        requirement, open when reached and not claimed, claimed; again at
//        each change while it is shown
//   token: <n> rewards, tokens <t>, time left <h>:<mm>:<ss>   the token
//        event screen shown (once per showing): the event's rewards, the
//        player's tokens, the time to the event's end
//   token: exchanged <char|box>, tokens <t>   an exchange button pressed on
//        that screen took tokens; t what is left
//   token: not enough                        such a press showed the
//        not-enough object and took nothing
//   achievement: <tab> <id> <status>         the achievement screen shown:
//        every shown row of its chosen tab (daily, story or special) in
//        list order with its status; again at each change while it is shown
//   achievement: claimed <id>                a shown row's reward taken
// Nothing of a server text (names, rules) is printed.

#include <functional>
#include <string>

class EventReport {
public:
    using Printer = std::function<void(const std::string&)>;
    // One look at the events: prints what changed since the last look.
    static void Watch(const Printer& print);
};
