#pragma once
// engine::Resources — templates from the content's resources folder,
// loaded by path without extension ("Units/Robot" reads
// "<content>/resources/Units/Robot.json").
//
// A template is built once and kept: it is a complete object tree, but it
// lives outside every scene, is never activated (no callbacks, not found
// by name) and is copied with Instantiate, never changed by loading. A
// template file describes exactly one root object. Creating or destroying
// an Application drops every loaded template.

#include <string>

#include "engine/core/object/GameObject.h"

namespace engine {

class Resources {
public:
    // The template's root object; null, with the error logged, when the
    // file is missing or malformed.
    static GameObject* Load(const std::string& path);
    // The first component of type T on the template's root, or null.
    template <class T>
    static T* Load(const std::string& path) {
        GameObject* go = Load(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // As Load, with the error handed back instead of logged.
    static GameObject* TryLoad(const std::string& path, std::string& error);
    // Drops every loaded template.
    static void UnloadAll();
    // Number of templates loaded and kept.
    static int LoadedCount();
};

}  // namespace engine
