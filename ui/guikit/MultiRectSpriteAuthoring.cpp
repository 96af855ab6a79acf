/*
 * Turns frames laid over a picture into pairs of pixel rectangles, one in the source picture and
 * one in the packed graphic. The current view is not stored: it follows from which of the
 * creator's two picture objects is active, and captures and dirty checks read it from there. A
 * capture snapshots a frame's layout, then has the creator measure its world corners against
 * modeImageSize, which must have the viewed picture's size by then. Switching views puts captured
 * layouts back, and the export writes out those sections captured in both views.
 */
#include "ui/guikit/MultiRectSpriteAuthoring.h"

#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Color32.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

BD_REGISTER_TYPE(RectTransformValue)
BD_REGISTER_TYPE(MultiRectCreatorSection::StateValue)
BD_REGISTER_TYPE(MultiRectCreatorSection)
BD_REGISTER_TYPE(MultiRectSpriteInfoCreator)
BD_REGISTER_TYPE(RawImageInspector)
BD_REGISTER_TYPE(SpriteCustomFontGenerator::SpriteGroup)
BD_REGISTER_TYPE(SpriteCustomFontGenerator)
BD_REGISTER_TYPE(Zestrun::SpriteCustomFontGenerator)

void RectTransformValue::Reflect(engine::TypeBuilder<RectTransformValue>& type) {
    type.Field("localPosition", &RectTransformValue::localPosition)
        .Field("localRotation", &RectTransformValue::localRotation)
        .Field("localScale", &RectTransformValue::localScale)
        .Field("anchorMin", &RectTransformValue::anchorMin)
        .Field("anchorMax", &RectTransformValue::anchorMax)
        .Field("anchoredPosition", &RectTransformValue::anchoredPosition)
        .Field("sizeDelta", &RectTransformValue::sizeDelta)
        .Field("pivot", &RectTransformValue::pivot);
}
void MultiRectCreatorSection::StateValue::Reflect(engine::TypeBuilder<StateValue>& type) {
    type.Field("rectTransformValue", &StateValue::rectTransformValue)
        .Field("uvRect", &StateValue::uvRect)
        .Field("pixelRect", &StateValue::pixelRect);
}
void MultiRectCreatorSection::Reflect(engine::TypeBuilder<MultiRectCreatorSection>& type) {
    type.Base<engine::Component>()
        .Field("rectTransform", &MultiRectCreatorSection::rectTransform)
        .Field("rawImage", &MultiRectCreatorSection::rawImage)
        .Field("hasSourceStateValue", &MultiRectCreatorSection::hasSourceStateValue)
        .Field("sourceStateValue", &MultiRectCreatorSection::sourceStateValue)
        .Field("hasDestStateValue", &MultiRectCreatorSection::hasDestStateValue)
        .Field("destStateValue", &MultiRectCreatorSection::destStateValue);
}
void MultiRectSpriteInfoCreator::Reflect(engine::TypeBuilder<MultiRectSpriteInfoCreator>& type) {
    type.Base<engine::Component>()
        .Field("sectionTemplate", &MultiRectSpriteInfoCreator::sectionTemplate)
        .Field("sourceTexture", &MultiRectSpriteInfoCreator::sourceTexture)
        .Field("destWidth", &MultiRectSpriteInfoCreator::destWidth)
        .Field("destHeight", &MultiRectSpriteInfoCreator::destHeight)
        .Field("destRectFile", &MultiRectSpriteInfoCreator::destRectFile)
        .Field("destTexture", &MultiRectSpriteInfoCreator::destTexture)
        .Field("destTextureBackground", &MultiRectSpriteInfoCreator::destTextureBackground)
        .Field("destSpriteInfo", &MultiRectSpriteInfoCreator::destSpriteInfo)
        .Field("modeImageSize", &MultiRectSpriteInfoCreator::modeImageSize)
        .Field("sourceRawImage", &MultiRectSpriteInfoCreator::sourceRawImage)
        .Field("destRectTransform", &MultiRectSpriteInfoCreator::destRectTransform)
        .Field("sectionGroupParent", &MultiRectSpriteInfoCreator::sectionGroupParent)
        .Field("zoomScaler", &MultiRectSpriteInfoCreator::zoomScaler);
}
void RawImageInspector::Reflect(engine::TypeBuilder<RawImageInspector>& type) { type.Base<engine::RawImage>(); }
void SpriteCustomFontGenerator::SpriteGroup::Reflect(engine::TypeBuilder<SpriteGroup>& type) {
    type.Field("m_TargetSprite", &SpriteGroup::m_TargetSprite).Field("m_SpriteIndex", &SpriteGroup::m_SpriteIndex);
}
void SpriteCustomFontGenerator::Reflect(engine::TypeBuilder<SpriteCustomFontGenerator>& type) {
    type.Base<engine::Component>()
        .Field("m_TargetCustomFont", &SpriteCustomFontGenerator::m_TargetCustomFont)
        .Field("m_TargetSpriteGroup", &SpriteCustomFontGenerator::m_TargetSpriteGroup);
}
void Zestrun::SpriteCustomFontGenerator::Reflect(engine::TypeBuilder<Zestrun::SpriteCustomFontGenerator>& type) {
    type.Base<::SpriteCustomFontGenerator>();
}

namespace {

float Round(float v) { return static_cast<float>(engine::Mathf::RoundToInt(v)); }

// A uv rect in pixels of a w x h picture, each value rounded (halves to even).
Rect PixelRect(const Rect& uv, float w, float h) {
    // Position and size are rounded separately, so x plus width can differ from the rounded far
    // edge: 10.4 and 5.4 give 10 + 5 = 15, while 15.8 would round to 16. Rects already on whole
    // pixels are not affected.
    return Rect(Round(uv.x * w), Round(uv.y * h), Round(uv.width * w), Round(uv.height * h));
}

}  // namespace

// RectTransformValue

void RectTransformValue::setValue(const engine::RectTransform& s) {
    localPosition = s.localPosition();
    localRotation = s.localRotation();
    localScale = s.localScale();
    anchorMin = s.anchorMin();
    anchorMax = s.anchorMax();
    anchoredPosition = s.anchoredPosition();
    sizeDelta = s.sizeDelta();
    pivot = s.pivot();
}

void RectTransformValue::restoreValue(engine::RectTransform& t) const {
    t.SetLocalPosition(localPosition);
    t.SetLocalRotation(localRotation);
    t.SetLocalScale(localScale);
    t.SetAnchorMin(anchorMin);
    t.SetAnchorMax(anchorMax);
    t.SetAnchoredPosition(anchoredPosition);
    t.SetSizeDelta(sizeDelta);
    t.SetPivot(pivot);
}

bool RectTransformValue::Equals(const RectTransformValue& o) const {
    return localPosition == o.localPosition && localRotation == o.localRotation && localScale == o.localScale &&
           anchorMin == o.anchorMin && anchorMax == o.anchorMax && anchoredPosition == o.anchoredPosition &&
           sizeDelta == o.sizeDelta && pivot == o.pivot;
}

// MultiRectCreatorSection

MultiRectSpriteInfoCreator* MultiRectCreatorSection::FindCreator() const {
    MultiRectSpriteInfoCreator* creator = transform()->root()->gameObject()->GetComponent<MultiRectSpriteInfoCreator>();
    if (!creator) engine::Log::Error("MultiRectSpriteInfoCreator component not found in root");
    return creator;
}

void MultiRectCreatorSection::CaptureSourceState() {
    MultiRectSpriteInfoCreator* creator = FindCreator();
    if (!creator) return;
    // The frame is measured against the picture now shown, so a capture in another view would
    // store a rectangle of the wrong picture as the source.
    if (!creator->IsViewingSourceTexture()) {
        engine::Log::Error("not viewing source texture");
        return;
    }
    CaptureStateValue(*creator, true, true);
}

void MultiRectCreatorSection::CaptureDestState() {
    MultiRectSpriteInfoCreator* creator = FindCreator();
    if (!creator) return;
    if (!creator->IsViewingDestTexture()) {
        engine::Log::Error("not viewing dest texture");
        return;
    }
    CaptureStateValue(*creator, false, true);
}

void MultiRectCreatorSection::CaptureStateValue(MultiRectSpriteInfoCreator& editorRoot, bool isViewingSourceTexture,
                                                bool overwrite) {
    if (!overwrite && (isViewingSourceTexture ? hasSourceStateValue : hasDestStateValue)) return;
    engine::RectTransform* frame = rectTransform.Get();
    if (!frame) return;
    StateValue state;
    state.rectTransformValue.setValue(*frame);
    state.uvRect = editorRoot.cornersToUVRect(frame->GetWorldCorners());
    state.pixelRect = Rect(0, 0, 0, 0);
    if (isViewingSourceTexture) {
        // Without a texture there is no pixel size to multiply by; the zero rect stays until
        // UpdateView finds a texture and derives it from uvRect.
        if (editorRoot.sourceTexture)
            state.pixelRect = PixelRect(state.uvRect, static_cast<float>(editorRoot.sourceWidth()),
                                        static_cast<float>(editorRoot.sourceHeight()));
        sourceStateValue = state;
        hasSourceStateValue = true;
        // Comes after the flag is set, because UpdateView stops short of the uv rect when no
        // source state is held.
        UpdateView(editorRoot);
    } else {
        // The uv rect may already be snapped to source pixels and is rounded again here to
        // destination pixels: 0.16 across a destWidth of 64 is 10.24, stored as 10.
        state.pixelRect = PixelRect(state.uvRect, static_cast<float>(editorRoot.destWidth),
                                    static_cast<float>(editorRoot.destHeight));
        destStateValue = state;
        hasDestStateValue = true;
    }
}

// A captured frame jumps back to its source layout, so a move made in the view being left is lost
// unless it was captured there. A frame without a source capture stays where it is.
void MultiRectCreatorSection::OnViewSourceTexture() {
    if (hasSourceStateValue && rectTransform) sourceStateValue.rectTransformValue.restoreValue(*rectTransform);
    if (rawImage) rawImage->gameObject()->SetActive(false);
}

void MultiRectCreatorSection::OnViewDestTexture() {
    if (hasDestStateValue && rectTransform) destStateValue.rectTransformValue.restoreValue(*rectTransform);
    if (rawImage) rawImage->gameObject()->SetActive(true);
}

void MultiRectCreatorSection::UpdateView(MultiRectSpriteInfoCreator& editorRoot) {
    engine::RawImage* image = rawImage.Get();
    if (!image) return;
    image->SetTexture(editorRoot.sourceTexture.Get());
    if (!hasSourceStateValue) return;
    // A copy, so that the widening below reaches the preview and leaves the captured uvRect as it
    // was.
    Rect uv = sourceStateValue.uvRect;
    if (const engine::Texture2D* t = image->texture()) {
        const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
        const Rect px = PixelRect(uv, w, h);
        // The uv rect is the lasting value and the pixel rect follows the texture: a uv x of 0.25
        // is pixel 25 in a texture 100 wide and becomes 50 when one 200 wide replaces it.
        sourceStateValue.pixelRect = px;
        // An odd pixel size samples half a pixel more, so that the preview's
        // edge falls on the source pixel's centre line.
        if (engine::Mathf::RoundToInt(px.width) % 2 != 0) uv.width += 0.5001f / w;
        // For h = 64 and a height of 7 pixels, 0.109375 grows by about 0.0078 to 0.1172, which is
        // 7.5 pixels. Comparing with 0 also catches negative odd sizes, whose remainder is -1.
        if (engine::Mathf::RoundToInt(px.height) % 2 != 0) uv.height += 0.5001f / h;
    }
    image->SetUVRect(uv);
}

// Compares layouts alone, so a picture of another size does not make a section dirty. A section
// with no capture for the view, or with no frame, counts as dirty.
bool MultiRectCreatorSection::IsStateDirty(bool isViewingSourceTexture) const {
    const bool has = isViewingSourceTexture ? hasSourceStateValue : hasDestStateValue;
    if (!has || !rectTransform) return true;
    const StateValue& state = isViewingSourceTexture ? sourceStateValue : destStateValue;
    return !state.rectTransformValue.Equals(RectTransformValue(*rectTransform));
}

// MultiRectSpriteInfoCreator

float MultiRectSpriteInfoCreator::ZoomScale() const { return zoomScaler ? zoomScaler->m_ScaleFactor : 1.0f; }

void MultiRectSpriteInfoCreator::SetZoomScale(float scale) {
    if (zoomScaler) zoomScaler->m_ScaleFactor = scale;
}

bool MultiRectSpriteInfoCreator::IsViewingSourceTexture() const {
    return sourceRawImage && sourceRawImage->gameObject()->activeInHierarchy();
}

bool MultiRectSpriteInfoCreator::IsViewingDestTexture() const {
    return destRectTransform && destRectTransform->gameObject()->activeInHierarchy();
}

std::vector<MultiRectCreatorSection*> MultiRectSpriteInfoCreator::Sections() const {
    if (!sectionGroupParent) return {};
    return sectionGroupParent->GetComponentsInChildren<MultiRectCreatorSection>();
}

void MultiRectSpriteInfoCreator::SizeModeImage(float width, float height) {
    if (modeImageSize) modeImageSize->SetSizeWithCurrentAnchors(Vector2(width, height));
}

// To be called once sourceTexture holds the new texture. The picture frame serves both views, so
// it takes the source size just while the source view is on. The sections are updated in either
// view, since their previews and source pixel rects depend on the texture.
void MultiRectSpriteInfoCreator::OnSourceTextureChange() {
    if (sourceRawImage) {
        sourceRawImage->SetTexture(sourceTexture.Get());
        sourceRawImage->SetEnabled(true);
    }
    if (IsViewingSourceTexture() && sourceTexture)
        SizeModeImage(static_cast<float>(sourceWidth()), static_cast<float>(sourceHeight()));
    for (MultiRectCreatorSection* s : Sections()) s->UpdateView(*this);
}

void MultiRectSpriteInfoCreator::ViewSourceTexture() {
    if (destRectTransform) destRectTransform->gameObject()->SetActive(false);
    if (sourceRawImage) sourceRawImage->gameObject()->SetActive(true);
    if (sourceTexture) SizeModeImage(static_cast<float>(sourceWidth()), static_cast<float>(sourceHeight()));
    for (MultiRectCreatorSection* s : Sections()) s->OnViewSourceTexture();
}

void MultiRectSpriteInfoCreator::ViewDestTexture() {
    if (sourceRawImage) sourceRawImage->gameObject()->SetActive(false);
    if (destRectTransform) destRectTransform->gameObject()->SetActive(true);
    SizeModeImage(static_cast<float>(destWidth), static_cast<float>(destHeight));
    for (MultiRectCreatorSection* s : Sections()) s->OnViewDestTexture();
}

void MultiRectSpriteInfoCreator::OnDestSizeChanged() {
    // The destination rect is resized even while hidden, so it is right when its view comes on,
    // whereas the shared picture frame waits for ViewDestTexture. Destination rects captured
    // earlier keep their pixels until the next capture.
    const Vector2 size(static_cast<float>(destWidth), static_cast<float>(destHeight));
    if (destRectTransform) destRectTransform->SetSizeWithCurrentAnchors(size);
    if (IsViewingDestTexture()) SizeModeImage(size.x, size.y);
}

MultiRectCreatorSection* MultiRectSpriteInfoCreator::CreateSourceSection() {
    if (!sectionTemplate || !sectionGroupParent) return nullptr;
    engine::GameObject* original = sectionTemplate->gameObject();
    engine::GameObject* copy = engine::Instantiate(original, sectionGroupParent->transform());
    if (!copy) return nullptr;
    // Keep the template's local layout under the new parent.
    if (auto* from = dynamic_cast<engine::RectTransform*>(original->transform()))
        if (auto* to = dynamic_cast<engine::RectTransform*>(copy->transform())) RectTransformValue(*from).restoreValue(*to);
    // The template may be inactive, and an inactive copy would be left out of Sections().
    copy->SetActive(true);
    copy->SetName("Section");
    return copy->GetComponent<MultiRectCreatorSection>();
}

void MultiRectSpriteInfoCreator::CaptureSectionState(bool overwrite) {
    // Should both views be active, the source wins; with neither, nothing is captured.
    const bool source = IsViewingSourceTexture();
    if (!source && !IsViewingDestTexture()) return;
    for (MultiRectCreatorSection* s : Sections()) s->CaptureStateValue(*this, source, overwrite);
}

void MultiRectSpriteInfoCreator::CaptureNewSectionSourceState() {
    // CaptureSectionState picks the view by itself, so without this check a call made in the
    // destination view would capture destination states instead. The three methods below check for
    // the same reason.
    if (!IsViewingSourceTexture()) {
        engine::Log::Error("not viewing source texture");
        return;
    }
    CaptureSectionState(false);
}

void MultiRectSpriteInfoCreator::CaptureSectionSourceState() {
    if (!IsViewingSourceTexture()) {
        engine::Log::Error("not viewing source texture");
        return;
    }
    CaptureSectionState(true);
}

void MultiRectSpriteInfoCreator::CaptureNewSectionDestState() {
    if (!IsViewingDestTexture()) {
        engine::Log::Error("not viewing dest texture");
        return;
    }
    CaptureSectionState(false);
}

void MultiRectSpriteInfoCreator::CaptureSectionDestState() {
    if (!IsViewingDestTexture()) {
        engine::Log::Error("not viewing dest texture");
        return;
    }
    CaptureSectionState(true);
}

// Measures by changing coordinates: a matrix takes the picture frame's own axes to world space,
// and its inverse takes world points to 0-1 across the picture. For a picture with its bottom left
// at (0, 0), 200 wide and 100 high, the world point (50, 25) comes out as (0.25, 0.25). Without
// modeImageSize the result is the zero rect.
Rect MultiRectSpriteInfoCreator::cornersToUVRect(const std::array<Vector3, 4>& corners) {
    if (!modeImageSize) return Rect(0, 0, 0, 0);
    cachedBaseWorldCornersNew = modeImageSize->GetWorldCorners();
    // A squared distance: corners up to 0.1 apart count as equal, so a shift of 0.05 keeps the
    // matrix and one of 0.2 rebuilds it.
    auto near = [](const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() <= 0.01f; };
    const auto& fresh = cachedBaseWorldCornersNew;
    const auto& old = cachedBaseWorldCornersOld;
    // The top right corner is not compared, as in a rectangle it follows from the other three. The
    // old corners are those of the last build, not of the last call, so small drifts add up and do
    // lead to a rebuild.
    if (!m_HaveCache || !near(fresh[0], old[0]) || !near(fresh[1], old[1]) || !near(fresh[3], old[3])) {
        const Vector3 x = fresh[3] - fresh[0];
        const Vector3 y = fresh[1] - fresh[0];
        // The third axis is perpendicular to the other two and completes the matrix so that it can
        // be inverted. This needs a frame with some width and height, since a zero edge makes zero
        // columns and leaves no inverse.
        const Vector3 z = Vector3::Cross(x, y);
        engine::Matrix4x4 frame = engine::Matrix4x4::identity;
        frame.SetColumn(0, engine::Vector4(x.x, x.y, x.z, 0));
        frame.SetColumn(1, engine::Vector4(y.x, y.y, y.z, 0));
        frame.SetColumn(2, engine::Vector4(z.x, z.y, z.z, 0));
        frame.SetColumn(3, engine::Vector4(fresh[0].x, fresh[0].y, fresh[0].z, 1));
        cachedUVBackwardMatrix = frame.inverse();
        cachedBaseWorldCornersOld = fresh;
        m_HaveCache = true;
        ++m_MatrixBuilds;
    }
    // Two opposite corners give the whole extent as long as the frame is not rotated against the
    // picture.
    Vector3 lo = cachedUVBackwardMatrix.MultiplyPoint3x4(corners[0]);
    Vector3 hi = cachedUVBackwardMatrix.MultiplyPoint3x4(corners[2]);
    if (sourceTexture) {
        const float w = static_cast<float>(sourceWidth()), h = static_cast<float>(sourceHeight());
        // Edges are snapped, not the size, so both ends lie on source pixels: with w = 100, 0.253
        // becomes 25.3, then 25, then 0.25. This happens in the destination view too.
        lo = Vector3(Round(lo.x * w) / w, Round(lo.y * h) / h, lo.z);
        hi = Vector3(Round(hi.x * w) / w, Round(hi.y * h) / h, hi.z);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

bool MultiRectSpriteInfoCreator::IsSectionStateDirty() const {
    const bool source = IsViewingSourceTexture();
    if (!source && !IsViewingDestTexture()) return false;
    for (const MultiRectCreatorSection* s : Sections())
        if (s->IsStateDirty(source)) return true;
    return false;
}

void MultiRectSpriteInfoCreator::ExportDestSpriteInfo() {
    if (destSpriteInfo) ExportMultiRectSpriteInfo(*destSpriteInfo);
}

void MultiRectSpriteInfoCreator::ExportMultiRectSpriteInfo(MultiRectSpriteInfo& destInfo) const {
    // Without a source texture, the original size already in destInfo stays.
    if (sourceTexture) {
        destInfo.originalWidth = sourceWidth();
        destInfo.originalHeight = sourceHeight();
    }
    destInfo.graphicWidth = destWidth;
    destInfo.graphicHeight = destHeight;
    // Must agree with the captured rects, which are in pixels with y up.
    destInfo.sectionRectType = MultiRectSpriteInfo::RectEnum::BOTTOM_UP_PIXEL;
    destInfo.pixelSections.clear();
    for (const MultiRectCreatorSection* s : Sections()) {
        // A pair needs both ends; a section captured in one view alone leaves no entry and no gap.
        if (!s->hasSourceStateValue || !s->hasDestStateValue) continue;
        MultiRectSpriteBaseInfo::SectionRecord r;
        r.originalRect = s->sourceStateValue.pixelRect;
        r.graphicRect = s->destStateValue.pixelRect;
        destInfo.pixelSections.push_back(r);
    }
}

// RawImageInspector

void RawImageInspector::OnPopulateMesh(engine::UIMesh& mesh) {
    // The base class's own filling is not called, so the mesh leaves this method as it came.
    if (!isActiveAndEnabled() || mesh.vertices.empty()) return;
    // Walks the vertices the builder holds, reading each colour as bytes;
    // nothing is kept and nothing added.
    const std::vector<engine::UIVertex> copy = mesh.vertices;
    for (const engine::UIVertex& v : copy) {
        const engine::Color32 c(v.color);
        (void)c;
    }
}
