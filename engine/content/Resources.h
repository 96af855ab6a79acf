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

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/ResourceRequest.h"
#include "engine/content/assets/Asset.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

class Resources {
public:
    // The template's root object; null, with the error logged, when the
    // file is missing or malformed.
    static GameObject* Load(const std::string& path);
    // An asset of type T at the path, or the first component of type T on
    // the template's root; null when there is none.
    template <class T>
    static T* Load(const std::string& path) {
        if constexpr (std::is_base_of_v<Asset, T>) {
            return static_cast<T*>(Load(path, TypeOf<T>()));
        } else {
            GameObject* go = Load(path);
            return go ? go->GetComponent<T>() : nullptr;
        }
    }

    // --- by kind -----------------------------------------------------------
    // Assets and templates by kind: a kind is a reflected type and matches
    // derived types. An asset kind gets the file's first asset of the kind,
    // main asset first ("Icons/Sword" -> Icons/Sword.json with "assets", or
    // Icons/Sword.txt, .bytes or .csv as a TextAsset); GameObject gets the
    // template's root, a component kind its first component of that kind.
    // Missing: null, nothing logged; a
    // malformed file or a path outside the resources folder is logged.
    static Object* Load(const std::string& path, const Type* kind);
    // A file's objects of the kind, main first; for a folder ("" for the
    // whole resources folder), those of every file below it, in byte-wise
    // order of their paths.
    static std::vector<Object*> LoadAll(const std::string& path, const Type* kind);
    template <class T>
    static std::vector<T*> LoadAll(const std::string& path) {
        std::vector<T*> out;
        for (Object* o : LoadAll(path, TypeOf<T>())) out.push_back(static_cast<T*>(TypeOf<T>()->FromObject(o)));
        return out;
    }
    // Load in the background (see ResourceRequest).
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path, const Type* kind);

    // --- holds and unloading ----------------------------------------------
    // Counted holds on an asset: a held asset survives UnloadUnusedAssets.
    // Releasing without a hold changes nothing and logs an error.
    static void Retain(Object* asset);
    static void Release(Object* asset);
    static int HoldCount(const Object* asset);
    // Unloads, at the start of the next frame, every asset that no hold and
    // no reflected field of a living object (templates included) reaches,
    // directly or through reached assets. A file's assets go together.
    // Their Refs then test false; a later load builds them again.
    static std::shared_ptr<EngineOperation> UnloadUnusedAssets();
    // Number of assets loaded and alive.
    static int LoadedAssetCount();
    // As Load, with the error handed back instead of logged.
    static GameObject* TryLoad(const std::string& path, std::string& error);
    // Drops every loaded template.
    static void UnloadAll();
    // Number of templates loaded and kept.
    static int LoadedCount();
};

// Holds an asset for as long as it lives (Retain on taking, Release on
// dropping); moves pass the hold on.
class ResourceHold {
public:
    ResourceHold() = default;
    explicit ResourceHold(Object* asset) : m_Asset(asset) {
        if (asset) Resources::Retain(asset);
    }
    ~ResourceHold() { Reset(); }
    ResourceHold(ResourceHold&& other) noexcept : m_Asset(other.m_Asset) { other.m_Asset = nullptr; }
    ResourceHold& operator=(ResourceHold&& other) noexcept {
        if (this != &other) {
            Reset();
            m_Asset = other.m_Asset;
            other.m_Asset = nullptr;
        }
        return *this;
    }
    ResourceHold(const ResourceHold&) = delete;
    ResourceHold& operator=(const ResourceHold&) = delete;

    Object* get() const { return m_Asset.Get(); }
    // Drops the hold (nothing when the asset is already gone).
    void Reset() {
        if (Object* a = m_Asset.Get()) Resources::Release(a);
        m_Asset = nullptr;
    }

private:
    Ref<Object> m_Asset;  // the held asset
};

}  // namespace engine
