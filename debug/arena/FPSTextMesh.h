#pragma once
// Zestrun::FPSTextMesh — the arena's copy of the frame-rate text
// (debug/FPSTextMesh.h), behaving the same.

#include "debug/FPSTextMesh.h"

namespace Zestrun {

class FPSTextMesh : public ::FPSTextMesh {
    BD_REFLECT_OBJECT(FPSTextMesh)
};

}  // namespace Zestrun
