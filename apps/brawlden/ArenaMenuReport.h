#pragma once
// ArenaMenuReport — the walk's arena menu lines, watched after each frame of
// a run (UIScript::FrameWatch; the runner itself prints "loading: <scene>
// shown <s> s" when the arena loading scene gives way):
//   screen: MainScene/<panel>           the navigator's showing panel
//        finished its fade-in (once per panel shown)
//   topbar: main coins=on|off
//   topbar: title "<text>" back=on|off coins=on|off
//        the top bar's state after a change, read while the showing panel
//        is settled (shown, not fading in), so that the panel's own title,
//        set when its fade-in ends, follows its screen line

#include <functional>
#include <string>

class ArenaMenuReport {
public:
    using Printer = std::function<void(const std::string&)>;
    // One look at the arena scenes: prints what changed since the last look.
    static void Watch(const Printer& print);
};
