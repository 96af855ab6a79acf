#pragma once
// PavikRealNameStatus — the publisher SDK's last real-name or minors' limit
// report, kept by PluginManager (which reflects it); None when it sent none.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

enum class PavikRealNameStatus : int32_t {
    None = 0,
    MinorsPlaytimeLimit = 1,
    NoAuthPlaytimeLimit = 2,
    MinorsPlaymentLimit = 3,
    NoAuthPlaymentLimit = 4,
    MinorsCurfewLimit = 5,
};
void Reflect(engine::EnumBuilder<PavikRealNameStatus>& e);
