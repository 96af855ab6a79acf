/*
 * Holds one replaceable callback and passes each line straight to it, or drops it.
 */
#include "ui/popups/MenuWalkReport.h"

engine::Static<MenuWalkReport::Listener> MenuWalkReport::s_Listener;

void MenuWalkReport::Listen(Listener listener) { *s_Listener = std::move(listener); }

void MenuWalkReport::Say(const std::string& line) {
    if (*s_Listener) (*s_Listener)(line);
}
