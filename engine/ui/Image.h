#pragma once
// engine::Image — a graphic showing a sprite: simple, sliced, tiled or
// filled. A filled image keeps fillAmount in [0, 1]; linear fills cut the
// quad's far side by the amount (from the origin side), radial fills keep
// the whole quad (nothing is drawn; the amount is what game code reads).

#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace engine {

enum class ImageType : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
void Reflect(EnumBuilder<ImageType>& e);
void Reflect(EnumBuilder<FillMethod>& e);

class Image : public Graphic, public ILayoutElement {
    BD_REFLECT_OBJECT(Image)
public:
    Sprite* sprite() const { return m_Sprite.Get(); }
    void SetSprite(Sprite* sprite);
    ImageType type() const { return m_Type; }
    void SetType(ImageType type);
    FillMethod fillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod method);
    // 0 = left / bottom (linear fills), or the starting corner or edge (radial).
    int fillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int origin);
    float fillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount);  // clamped to [0, 1]
    bool fillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool v);
    bool preserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool v);

    Texture2D* mainTexture() const override;
    // Sprite pixels per canvas unit (sprite's over the canvas's reference).
    float pixelsPerUnit() const;
    // Sizes the rect to the sprite's pixel size over pixelsPerUnit.
    void SetNativeSize();

    // Layout element (priority 0): min 0, no flexible size, preferred the
    // sprite's pixel size over pixelsPerUnit (0 without a sprite).
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float preferredWidth() const override;
    float preferredHeight() const override;
    float flexibleWidth() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

protected:
    void OnPopulateMesh(UIMesh& mesh) override;

private:
    Ref<Sprite> m_Sprite;                             // the sprite shown (none: a plain quad)
    ImageType m_Type = ImageType::Simple;             // how the sprite covers the rect
    FillMethod m_FillMethod = FillMethod::Radial360;  // filled: how the fill advances
    int m_FillOrigin = 0;                             // filled: where the fill starts
    float m_FillAmount = 1.0f;                        // filled: fraction shown, 0..1
    bool m_FillClockwise = true;                      // radial fills: direction
    bool m_PreserveAspect = false;                    // simple and filled: keep the sprite's aspect
};

}  // namespace engine
