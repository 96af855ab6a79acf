/*
 * Handlers join a shared list when constructed and leave it when destroyed.
 */
#include "engine/render/gui/IGuiHandler.h"

#include <algorithm>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/render/RenderModule.h"

namespace engine {

namespace {
Static<std::vector<IGuiHandler*>> s_Handlers;  // living handlers, construction order
}

IGuiHandler::IGuiHandler() {
    // The derived object is not built yet here, so the entry must not have OnGui called on it
    // before construction ends.
    s_Handlers->push_back(this);
    RenderModule::Obtain();
}

IGuiHandler::~IGuiHandler() {
    auto& list = *s_Handlers;
    if (auto it = std::find(list.begin(), list.end(), this); it != list.end()) list.erase(it);
}

const std::vector<IGuiHandler*>& detail::GuiHandlers() { return *s_Handlers; }

}  // namespace engine
