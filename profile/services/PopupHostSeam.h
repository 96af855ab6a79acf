#pragma once
// PopupHostSeam — the popup hub's operations that code below the popups
// library calls: the plug-in manager opens the limit notice through it, the
// shop's popups show their confirmations and the buy-cash popup, and the
// advert front and the account popups show messages and rewards.
// Each operation answers the popup it showed (or none), as the hub does.
//
// The scene's hub registers itself as the host while it lives; the host is
// held as an engine::Ref, so a destroyed hub reads as none, and callers
// treat none as "no hub in this scene". Main thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Component.h"
#include "profile/services/pavik/PavikRealNameStatus.h"
#include "profile/shop/ItemmallStatus.h"

class ResourceData;

class PopupHostSeam {
public:
    using Action = engine::Delegate<void()>;
    using ResourceList = std::vector<std::shared_ptr<ResourceData>>;

    virtual ~PopupHostSeam() = default;

    // A message with an OK button.
    virtual engine::Component* Confirm(const std::string& tips) = 0;
    // A message whose OK button runs `okHandler`.
    virtual engine::Component* ConfirmOk(const std::string& tips, Action okHandler) = 0;
    // The "got" popup listing `resources`.
    virtual engine::Component* ConfirmGotResources(ResourceList resources) = 0;
    // The reward popup listing `resources`.
    virtual engine::Component* ConfirmRewardGetResources(ResourceList resources) = 0;
    // The message (or popup) that tells a purchase's status, with what it granted.
    virtual engine::Component* ConfirmItemmallStatus(ItemmallStatus status, ResourceList resources) = 0;
    // The buy popup in cash mode.
    virtual engine::Component* PopupBuyCash() = 0;

    // Opens the real-name or minors' limit notice with the SDK's status and text.
    virtual void PopupRealNameNevigate(PavikRealNameStatus realNameStatus, const std::string& limitStatus) = 0;

    // The living host, or none.
    static PopupHostSeam* Host();
    // `host` (a component that implements this seam) becomes the host.
    static void Register(engine::Component* host);
    // Ends `host`'s registration; another host stays.
    static void Unregister(engine::Component* host);
};
