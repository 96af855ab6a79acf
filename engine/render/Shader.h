#pragma once
// engine::Shader — a named program materials draw with. Nothing is compiled
// headless; a shader is its name, and the name is what ties a material that
// was built elsewhere (a bundle carries its own copies of the shaders its
// materials use) to the application's own shader.
//
// The application's shaders are content assets: the shader named "a/b"
// lives in the resources file "Shaders/a/b" and is that file's shader
// asset of the same name ({"assets": [{"type": "Shader", "name": "a/b"}]}).
// Find looks only there, never in open bundles, so it always answers with
// the application's own object; like every resources asset it is built on
// first use and stays one object while it lives.
//
// PropertyToID numbers property names for MaterialPropertyBlock.

#include <string>

#include "engine/content/assets/Asset.h"

namespace engine {

class Shader : public Asset {
    BD_REFLECT_OBJECT(Shader)
public:
    Shader() = default;

    // The application's shader of that name, or null when the content has
    // none (a name that is no resources path finds none; nothing logged).
    static Shader* Find(const std::string& name);

    // The number standing for a material property name: the same name gives
    // the same number for the whole process (across Applications), distinct
    // names distinct numbers, so code can resolve a name once and set the
    // property by number each frame.
    static int PropertyToID(const std::string& name);

    // Whether the device can run it: always, headless.
    bool isSupported() const { return true; }
};

}  // namespace engine
