#pragma once
// ArenaResultReport — the walk's lines of the battle scene's rankings, death
// panel and result panels, watched after each frame of a run
// (UIScript::FrameWatch); each line is printed when it changes:
//   rank: <row>:<name>:<score>:m<mark> ...    the leaderboard's rows (the
//        mark is the index of the mark shown; rows past the entries read
//        <row>:-:-:m3)
//   rank: me <place>:<name>:<score>:m<mark>   the own row
//   retry: revive gold=on|off ad=on|off quit=on|off   the revive offer
//        (gold: the gold-coin revive shown and pressable)
//   retry: auto | retry: autoaim | retry: double <score> | retry: hidden
//   count: <n>                                the count panel's seconds
//   result: place <p> reward <r> score <s>    a result panel opened
//   result: credited <c> Cash <cash>          it closed; the cash it added

#include <functional>
#include <string>

class ArenaResultReport {
public:
    using Printer = std::function<void(const std::string&)>;
    // One look at the battle scene's panels: prints what changed since the last look.
    static void Watch(const Printer& print);
};
