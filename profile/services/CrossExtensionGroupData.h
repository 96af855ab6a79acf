#pragma once
// CrossExtensionGroupData — one cross-promotion banner for another app, as
// the server sends it. Every address comes from the server.

#include <cstdint>
#include <string>

#include "engine/core/reflect/Reflection.h"

class CrossExtensionGroupData {
    BD_REFLECT_RECORD(CrossExtensionGroupData)

    int32_t Id = 0;              // the row's id
    std::string AppPackageName;  // the promoted app's package (skipped when installed)
    std::string IconURL;         // address of the small icon
    std::string ImgURL;          // address of the banner picture
    std::string AppURL;          // where pressing the banner leads
    int32_t Duration = 0;        // seconds the icon shows this app
    int32_t sortOrder = 0;       // the server's order
};
