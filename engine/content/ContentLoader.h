#pragma once
// engine::ContentLoader — builds scenes and templates from the content
// folder's JSON files (format: docs/CONTENT_FORMAT.md).
//
// A load builds the whole tree through a SceneBuilder before anything
// hears a callback: every object, every component with its construction
// defaults, then the file's field values, then every reference and bound
// listener resolved. Only a tree built without error is handed on for
// activation; on any error the builder is discarded, so nothing half-built
// is left in a scene, and the error names the file and the place.
//
// Installed as the scene manager's scene source, it serves
// SceneManager::LoadScene("Name") from "<content>/scenes/Name.json", and
// Resources::Load("Path/Name") from "<content>/resources/Path/Name.json".

#include <string>
#include <string_view>

#include "engine/core/scene/ISceneSource.h"

namespace engine {

class SceneBuilder;
class Transform;
class Type;

// What one build made.
struct ContentLoadStats {
    int objects = 0;     // game objects built
    int components = 0;  // components built (transforms not counted)
};

class ContentLoader : public ISceneSource {
public:
    explicit ContentLoader(std::string contentDir);
    ~ContentLoader() override;
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    // Scene source: builds "<content>/scenes/<sceneName>.json" into the builder.
    bool Build(const std::string& sceneName, SceneBuilder& builder, std::string& error) override;

    // Becomes the current Application's scene source and the folder its
    // templates are loaded from; the destructor uninstalls it (when that
    // Application still runs). Needs an Application.
    void Install();
    static ContentLoader* Installed();

    const std::string& ContentDir() const { return m_ContentDir; }
    std::string ScenePath(const std::string& sceneName) const;
    // A content-folder scene's place in the content's scene list.
    int SceneBuildIndex(const std::string& sceneName) const;
    std::string ResourcesDir() const;
    // Counts of the last successful Build.
    const ContentLoadStats& LastStats() const { return m_LastStats; }

    // Builds the objects a content text describes into the builder, under
    // `parent` (null: as roots). `file` names the text in errors. Throws
    // ContentError; the builder then holds a partial tree for the caller
    // to discard.
    static ContentLoadStats BuildText(const std::string& text, const std::string& file, SceneBuilder& builder,
                                      Transform* parent = nullptr);
    // Reads a file; throws ContentError when it cannot be read.
    static std::string ReadFile(const std::string& path);

    // Makes `key` choose a specialised transform in content files: an object
    // with "<key>": { fields } gets a transform of `type` (a Transform
    // subclass, "rect" for the UI's RectTransform) with those fields. Call
    // at start-up; registering one key again for the same type does
    // nothing. Throws ArgumentException for a key an object already uses,
    // a type that is no Transform subclass, or a key taken by another type.
    static void RegisterTransformKey(const std::string& key, const Type& type);
    // The type `key` chooses, or null.
    static const Type* TransformTypeForKey(std::string_view key);

private:
    std::string m_ContentDir;       // content folder
    ContentLoadStats m_LastStats;   // counts of the last successful build
    ISceneSource* m_Previous = nullptr;  // scene source before Install
    bool m_Installed = false;       // Install() ran
};

}  // namespace engine
