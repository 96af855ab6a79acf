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
//   home: mode <m> top <score> reddot=on|off   each showing of the home panel, and each change
//   home: name <name>                   the name field's text, when it changes (not empty)
//   charlist: <id>:selected|owned|locked:coin:<n>|locked:gold:<n> ...
//                                       the cells in view, on showing and when they change
//   charlist: bought <id> Goldcoin <g> Cash <c>   an unlock made on the list
//   charlist: press <id> → ShopPanel    a cell's press that opened the shop
//   shop: bought offer <i> Goldcoin <g> Cash <c>  the counters changed on the exchange
//   setting: <KEY> <value>              a setting changed on the settings panel
//   match: connect mode <m> name <name> char <id> matching <id>
//        the realtime client began a connection (what its connect frame carries)
//   popup: <name>  /  popup: ConfirmPanel "<message>"
//        a popup of the arena hub became displayed (title and menu scenes)
//   overlay: NoticePanel invite <inviter id>
//        the invitation card shows an invitation (at each new one)
//   team: room <id> members <id>,<id>... leader=on|off start=on|off
//   team: friends <count> selected <id>
//   team: matching <id>  /  team: matching off
//        the waiting room's state after a change while it is shown (the
//        empty room of a new showing is not printed); like the card's
//        line, read while the showing panel is settled, after its screen line
//   The pressed cell is the parent of the object the press selected.

#include <functional>
#include <string>

class ArenaMenuReport {
public:
    using Printer = std::function<void(const std::string&)>;
    // One look at the arena scenes: prints what changed since the last look.
    static void Watch(const Printer& print);
};
