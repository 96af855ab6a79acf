#pragma once
// engine::IGuiHandler — a component that draws immediate-mode GUI.
//
// OnGui runs in the GUI pass of the render phase (RenderModule.h), for
// every handler that is enabled on an active object, in (class order,
// scene order, creation order). With useGuiLayout (the default) a handler
// is called once more before the others' drawing, for layout: GUI calls
// then record nothing and buttons report no press. A press a GUIDriver
// queued gets a pass of its own, before the drawing pass, in which the
// pressed button returns true.
//
// A handler knows it is one from its construction to its destruction
// (a per-Application list), so the pass visits handlers without walking
// the scene. A handler may destroy, disable or quit from inside OnGui; the
// pass holds each handler by Ref and skips those gone or disabled since.

#include <vector>

#include "engine/core/object/Component.h"

namespace engine {

class IGuiHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnGui";

    IGuiHandler();
    virtual ~IGuiHandler();
    IGuiHandler(const IGuiHandler&) = delete;
    IGuiHandler& operator=(const IGuiHandler&) = delete;

    virtual void OnGui() = 0;
    // Whether this handler takes the layout call.
    virtual bool useGuiLayout() const { return m_UseGuiLayout; }
    void SetUseGuiLayout(bool on) { m_UseGuiLayout = on; }

private:
    bool m_UseGuiLayout = true;  // the handler takes a layout call before drawing
};

namespace detail {
// Every living handler of the current Application, in construction order.
const std::vector<IGuiHandler*>& GuiHandlers();
}  // namespace detail

}  // namespace engine
