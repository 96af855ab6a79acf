#pragma once
// The multi-rectangle sprite authoring tool's data and maths, on the
// headless tree: the author lays section frames over a source picture,
// captures them, switches to the packed graphic's view (destWidth x
// destHeight), arranges the same frames, captures again and exports the
// pairs into a MultiRectSpriteInfo. There is no interactive editor here:
// the tool's operations are called by tests and scenes.
//
// Also the authoring side's small classes: RectTransformValue (a snapshot
// of a UI rect's layout), RawImageInspector (a raw image that adds no
// vertices) and SpriteCustomFontGenerator (data only; the arena's twin
// shares it).

#include <array>
#include <string>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/content/assets/TextAsset.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "ui/guikit/MultiRectSprite.h"

struct RectTransformValue {
    BD_REFLECT_RECORD(RectTransformValue)
    engine::Vector3 localPosition;
    engine::Quaternion localRotation;
    engine::Vector3 localScale{1, 1, 1};
    engine::Vector2 anchorMin;
    engine::Vector2 anchorMax;
    engine::Vector2 anchoredPosition;
    engine::Vector2 sizeDelta;
    engine::Vector2 pivot;

    RectTransformValue() = default;
    explicit RectTransformValue(const engine::RectTransform& source) { setValue(source); }
    void setValue(const engine::RectTransform& source);
    // Writes back: local position, rotation, scale, anchors, anchored position, size, pivot.
    void restoreValue(engine::RectTransform& target) const;
    bool Equals(const RectTransformValue& other) const;
};

class MultiRectSpriteInfoCreator;

class MultiRectCreatorSection : public engine::Component {
    BD_REFLECT_OBJECT(MultiRectCreatorSection)
public:
    struct StateValue {
        BD_REFLECT_RECORD(StateValue)
        RectTransformValue rectTransformValue;  // the frame's layout when captured
        engine::Rect uvRect;                    // extent across the viewed picture, 0-1, y up
        engine::Rect pixelRect;                 // in pixels of the viewed picture
    };

    engine::Ref<engine::RectTransform> rectTransform;  // the section's frame
    engine::Ref<engine::RawImage> rawImage;            // preview in the destination view
    bool hasSourceStateValue = false;
    StateValue sourceStateValue;
    bool hasDestStateValue = false;
    StateValue destStateValue;

    // Recapture this section in its view; the creator is found on the root.
    void CaptureSourceState();
    void CaptureDestState();
    void CaptureStateValue(MultiRectSpriteInfoCreator& editorRoot, bool isViewingSourceTexture, bool overwrite);
    void OnViewSourceTexture();
    void OnViewDestTexture();
    void UpdateView(MultiRectSpriteInfoCreator& editorRoot);
    bool IsStateDirty(bool isViewingSourceTexture) const;

private:
    MultiRectSpriteInfoCreator* FindCreator() const;
};

class MultiRectSpriteInfoCreator : public engine::Component {
    BD_REFLECT_OBJECT(MultiRectSpriteInfoCreator)
public:
    engine::Ref<MultiRectCreatorSection> sectionTemplate;  // copied for every new section
    engine::Ref<engine::Texture2D> sourceTexture;           // the full picture
    int destWidth = 0;
    int destHeight = 0;
    engine::Ref<engine::TextAsset> destRectFile;            // carried, not read
    engine::Ref<engine::Texture2D> destTexture;             // carried, not read
    engine::Color destTextureBackground{0, 0, 0, 0};        // carried, not read
    engine::Ref<MultiRectSpriteInfo> destSpriteInfo;        // what ExportDestSpriteInfo writes
    engine::Ref<engine::RectTransform> modeImageSize;       // frame of the viewed picture
    engine::Ref<engine::RawImage> sourceRawImage;           // active: the source view is on
    engine::Ref<engine::RectTransform> destRectTransform;   // active: the destination view is on
    engine::Ref<engine::GameObject> sectionGroupParent;
    engine::Ref<engine::CanvasScaler> zoomScaler;
    std::array<engine::Vector3, 4> cachedBaseWorldCornersOld{};
    std::array<engine::Vector3, 4> cachedBaseWorldCornersNew{};
    engine::Matrix4x4 cachedUVBackwardMatrix = engine::Matrix4x4::identity;

    int sourceWidth() const { return sourceTexture ? sourceTexture->width() : 0; }
    int sourceHeight() const { return sourceTexture ? sourceTexture->height() : 0; }
    float ZoomScale() const;
    void SetZoomScale(float scale);
    bool IsViewingSourceTexture() const;
    bool IsViewingDestTexture() const;

    void OnSourceTextureChange();
    void ViewSourceTexture();
    void ViewDestTexture();
    void OnDestSizeChanged();
    MultiRectCreatorSection* CreateSourceSection();

    void CaptureNewSectionSourceState();
    void CaptureSectionSourceState();
    void CaptureNewSectionDestState();
    void CaptureSectionDestState();

    // The extent of a frame (its four world corners: bottom left, top left,
    // top right, bottom right) across modeImageSize, y up; on source pixels
    // when there is a source texture.
    engine::Rect cornersToUVRect(const std::array<engine::Vector3, 4>& corners);
    bool IsSectionStateDirty() const;
    void ExportDestSpriteInfo();
    void ExportMultiRectSpriteInfo(MultiRectSpriteInfo& destInfo) const;

    // The active sections under sectionGroupParent, in hierarchy order.
    std::vector<MultiRectCreatorSection*> Sections() const;
    // How often the frame matrix was rebuilt.
    int matrixBuildCount() const { return m_MatrixBuilds; }

private:
    void CaptureSectionState(bool overwrite);
    void SizeModeImage(float width, float height);

    bool m_HaveCache = false;
    int m_MatrixBuilds = 0;
};

class RawImageInspector : public engine::RawImage {
    BD_REFLECT_OBJECT(RawImageInspector)
protected:
    void OnPopulateMesh(engine::UIMesh& mesh) override;
};

class SpriteCustomFontGenerator : public engine::Component {
    BD_REFLECT_OBJECT(SpriteCustomFontGenerator)
public:
    struct SpriteGroup {
        BD_REFLECT_RECORD(SpriteGroup)
        engine::Ref<engine::Sprite> m_TargetSprite;
        int m_SpriteIndex = 0;
    };
    engine::Ref<engine::Asset> m_TargetCustomFont;  // font asset
    std::vector<SpriteGroup> m_TargetSpriteGroup;
};

namespace Zestrun {
class SpriteCustomFontGenerator : public ::SpriteCustomFontGenerator {
    BD_REFLECT_OBJECT(SpriteCustomFontGenerator)
};
}  // namespace Zestrun
