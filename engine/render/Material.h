#pragma once
// engine::Material — a surface setting: the shader it draws with and its
// main colour. Nothing is drawn; renderers, UI graphics and effects refer to
// a material by reference, and game code reads, compares, swaps or tints
// them. Materials are shared: a change is seen by every holder.
//
// A document names the shader by reference: {"resource": "Shaders/Standard"}
// for the application's own, or a shader asset of the same document or
// bundle (a bundle's material keeps the copy it was built with).
//
// mainTexture is the texture it samples (kept, nothing is drawn). Clone
// makes a run-time copy owned by the asset store (shader, colour, texture,
// parameters and name with " (Instance)"), freed by its unused-asset sweep
// once nothing refers to it.
//
// Parameters: the shader's named floats and 4D vectors, kept by value in
// the material itself (a copy owns its own). A name reads as 0 (or the zero
// vector) until it is set; a float and a vector of one name are distinct.

#include <string>
#include <utility>
#include <vector>

#include "engine/content/assets/Asset.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/render/Shader.h"

namespace engine {

class Material : public Asset {
    BD_REFLECT_OBJECT(Material)
public:
    Material() = default;
    explicit Material(Shader* shader) : m_Shader(shader) {}
    // A material made at run time, owned by the asset store.
    static Material* Create(Shader* shader = nullptr);

    // The shader, or null when it has none (or it was unloaded).
    Shader* shader() const { return m_Shader.Get(); }
    void SetShader(Shader* s) { m_Shader = s; }
    const Color& color() const { return m_Color; }
    void SetColor(const Color& c) { m_Color = c; }
    // The main texture, or null.
    Texture2D* mainTexture() const { return m_MainTexture.Get(); }
    void SetMainTexture(Texture2D* t) { m_MainTexture = t; }
    Material* Clone() const;

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    bool HasFloat(const std::string& name) const;
    void SetVector(const std::string& name, const Vector4& value);
    Vector4 GetVector(const std::string& name) const;
    bool HasVector(const std::string& name) const;
    // A texture's offset by texture name ("_MainTex"); (0, 0) until set.
    void SetTextureOffset(const std::string& name, const Vector2& offset);
    Vector2 GetTextureOffset(const std::string& name) const;

    Ref<Shader> m_Shader;          // the shader it draws with
    Color m_Color = Color::white;  // main colour, the tint effects fade
    Ref<Texture2D> m_MainTexture;  // the texture it samples, or none

private:
    std::vector<std::pair<std::string, float>> m_Floats;     // in the order first set
    std::vector<std::pair<std::string, Vector4>> m_Vectors;  // in the order first set
    std::vector<std::pair<std::string, Vector2>> m_TextureOffsets;  // in the order first set
};

}  // namespace engine
