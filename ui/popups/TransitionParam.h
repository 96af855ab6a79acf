#pragma once
// TransitionParam — the screen the main menu opens when it is entered again
// after a scene change (a battle's end, for example). Written just before
// the scene change, consumed once the menu's screens are prepared.
// TransitionParamString adds which page or mode the screen shows; its
// meaning belongs to the receiving screen. Every writer builds the latter.

#include <memory>
#include <string>

class TransitionParam {
public:
    virtual ~TransitionParam() = default;

    std::string m_FadePanelName;  // the screen object's name, compared ignoring case
};

class TransitionParamString : public TransitionParam {
public:
    std::string m_Param;  // page or mode of the screen
};

using TransitionParamPtr = std::shared_ptr<TransitionParam>;
