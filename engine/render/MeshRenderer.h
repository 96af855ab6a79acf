#pragma once
// engine::MeshRenderer — draws the mesh of its object's MeshFilter with its
// materials, one per sub-mesh. Nothing is drawn headless; everything it
// keeps is the Renderer's.

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    BD_REFLECT_OBJECT(MeshRenderer)
};

}  // namespace engine
