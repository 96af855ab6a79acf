#pragma once
// NewsPanel — the main menu's news pager, a window that opens by itself at
// most once per run when the server has news.
//
// No news are read in this build, so the pager never asks to be shown;
// Display still shows it (activates its object) and remembers for the run
// that it was shown. IsDisplay follows the pager's own object.

#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class NewsPanel : public engine::Component {
    BD_REFLECT_OBJECT(NewsPanel)
public:
    // True when there are news to show and the pager was not shown in this run.
    bool CanDisplay() const;
    // Shows the pager and remembers that it was shown.
    void Display();
    // Whether the pager is up (its own object is active).
    bool IsDisplay() const;

private:
    static bool HasNews() { return false; }           // no news source in this build
    static engine::Static<bool> m_IsDisplayed;        // the pager was shown in this run
};
