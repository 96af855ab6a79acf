#pragma once
// engine::RawImage — a graphic showing a texture through a uv rectangle.

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
    BD_REFLECT_OBJECT(RawImage)
public:
    Texture2D* texture() const { return m_Texture.Get(); }
    void SetTexture(Texture2D* texture);
    const Rect& uvRect() const { return m_UVRect; }
    void SetUVRect(const Rect& r);

    Texture2D* mainTexture() const override { return m_Texture.Get(); }
    // Sizes the rect to the texture's pixels inside the uv rectangle.
    void SetNativeSize();

protected:
    void OnPopulateMesh(UIMesh& mesh) override;

private:
    Ref<Texture2D> m_Texture;     // the texture shown
    Rect m_UVRect{0, 0, 1, 1};    // part of the texture, in uv units
};

}  // namespace engine
