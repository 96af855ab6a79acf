#pragma once
// engine::Graphic — a UI component that is drawn: colour, mesh, raycast target.
//
// A graphic builds its mesh through the virtual OnPopulateMesh (the default
// is one quad over its rect in its colour). Changing what the mesh shows
// (colour, sprite, text, fill, size by SetVerticesDirty) marks it; the canvas
// update rebuilds only marked graphics; a change of the rect's size marks
// it too. What changes the size the graphic asks layout for (text, sprite)
// and its enabling mark the layout it belongs to (SetLayoutDirty).
// A graphic is hit by a raycast when
// it is active and enabled, a raycast target, and the point lies in its
// rect (GraphicRaycaster adds masks, groups and order).
//
// Its material is the one set on it, or else its default material: the
// UI's shared default (shader "UI/Default"), one per Application, held by
// the asset store for the Application's life. A derived graphic may name
// another default.

#include "engine/core/object/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIMesh.h"

namespace engine {

class Canvas;
class Material;
class Texture2D;

class Graphic : public UIBehaviour {
    BD_REFLECT_OBJECT(Graphic)
public:
    const Color& color() const { return m_Color; }
    void SetColor(const Color& c);
    bool raycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool v);
    // The material set on it, or its default material when none is set.
    Material* material() const;
    // Sets the material (null: back to the default); marks the mesh.
    void SetMaterial(Material* m);
    // The material used when none is set.
    virtual Material* defaultMaterial() const;
    // The UI's shared default material of the running Application.
    static Material* defaultGraphicMaterial();
    // The texture the mesh samples (none for a plain graphic).
    virtual Texture2D* mainTexture() const { return nullptr; }

    // The nearest enabled canvas at or above this object. Kept between
    // calls (KeptCanvasFind): found again after a change of the parent
    // chain or of the component clock.
    Canvas* canvas() const;
    // The rect, on whole screen pixels when its canvas is screen space.
    Rect GetPixelAdjustedRect() const;
    // A local point on the nearest whole screen pixel (screen space canvases).
    Vector2 PixelAdjustPoint(const Vector2& point) const;

    // Marks the mesh for the next canvas update.
    void SetVerticesDirty();
    // Marks the layout this graphic's object belongs to (LayoutRebuilder).
    void SetLayoutDirty();
    bool isDirty() const { return m_Dirty; }
    // Builds the mesh now (the canvas update calls it for marked graphics).
    void Rebuild();
    const UIMesh& mesh() const { return m_Mesh; }
    // How often the mesh was built.
    int meshBuildCount() const { return m_BuildCount; }

    // Whether a world-space point lies in the rect and the graphic accepts
    // it (IsRaycastLocationValid); masks and groups are the raycaster's.
    bool Raycast(const Vector3& worldPoint) const;
    // A derived graphic's own test of a point inside its rect (an alpha
    // test, a shape); the base accepts every point. The raycaster asks it
    // only for points inside the rect. One whose answer changes without a
    // rect or enabled change calls UIModule::MarkRaycastChanged.
    virtual bool IsRaycastLocationValid(const Vector3& worldPoint) const {
        (void)worldPoint;
        return true;
    }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnRectTransformDimensionsChange() override;

protected:
    virtual void OnPopulateMesh(UIMesh& mesh);

    Color m_Color{1, 1, 1, 1};    // tint of the whole mesh
    bool m_RaycastTarget = true;  // can be hit by the pointer
    Ref<Material> m_Material;     // the material set on it (none: the default)

private:
    UIMesh m_Mesh;          // the last built mesh
    int m_BuildCount = 0;   // builds so far
    bool m_Dirty = false;   // waits for a rebuild
    mutable KeptCanvasFind m_KeptCanvas;  // canvas() as last found
};

}  // namespace engine
