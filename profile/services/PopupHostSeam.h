#pragma once
// PopupHostSeam — the popup hub's operations that code below the popups
// library calls (the plug-in manager opens the limit notice through it).
//
// The scene's hub registers itself as the host while it lives; the host is
// held as an engine::Ref, so a destroyed hub reads as none, and callers
// treat none as "no hub in this scene". Main thread.

#include <string>

#include "engine/core/object/Component.h"
#include "profile/services/pavik/PavikRealNameStatus.h"

class PopupHostSeam {
public:
    virtual ~PopupHostSeam() = default;

    // Opens the real-name or minors' limit notice with the SDK's status and text.
    virtual void PopupRealNameNevigate(PavikRealNameStatus realNameStatus, const std::string& limitStatus) = 0;

    // The living host, or none.
    static PopupHostSeam* Host();
    // `host` (a component that implements this seam) becomes the host.
    static void Register(engine::Component* host);
    // Ends `host`'s registration; another host stays.
    static void Unregister(engine::Component* host);
};
