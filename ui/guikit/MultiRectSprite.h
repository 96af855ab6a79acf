#pragma once
// Multi-rectangle sprites: a large picture whose useful pieces are stored
// packed in a smaller graphic. A section table lists, for each piece, its
// place in the full picture and in the graphic; MultiRectSpriteImage draws
// one quad per section, the section's part of the graphic stretched where
// it belongs in the full picture over the image's rect. Sections are
// neither clipped nor sorted.

#include <functional>
#include <string>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/Image.h"

class MultiRectSpriteBaseInfo : public engine::Component {
    BD_REFLECT_OBJECT(MultiRectSpriteBaseInfo)
public:
    struct SectionRecord {
        BD_REFLECT_RECORD(SectionRecord)
        engine::Rect originalRect;  // place in the full picture
        engine::Rect graphicRect;   // place in the packed graphic
    };
    // The sections with both rectangles normalised, y up (0 to 1 across each picture).
    virtual std::vector<SectionRecord> NormalizedSections() const = 0;
};

class MultiRectSpriteInfo : public MultiRectSpriteBaseInfo {
    BD_REFLECT_OBJECT(MultiRectSpriteInfo)
public:
    enum class RectEnum : int32_t {
        BOTTOM_UP_NORMALIZED = 0,
        TOP_DOWN_NORMALIZED = 1,
        BOTTOM_UP_PIXEL = 2,
        TOP_DOWN_PIXEL = 3,
    };
    using NormalizeFunction = std::function<SectionRecord(const SectionRecord&)>;

    engine::Ref<engine::Sprite> sourceGraphic;  // kept with the table, not read
    int originalWidth = 0;
    int originalHeight = 0;
    int graphicWidth = 0;
    int graphicHeight = 0;
    std::string rectFileAssetPath;              // kept with the table, not read
    RectEnum sectionRectType = RectEnum::BOTTOM_UP_NORMALIZED;
    std::vector<SectionRecord> pixelSections;

    // Mapped on every call; nothing is cached.
    std::vector<SectionRecord> NormalizedSections() const override;

    static engine::Rect convertToBottomUp(const engine::Rect& topDownRect, float height);
    static engine::Rect convertPixelToNormalizedRect(const engine::Rect& pixelRect, float baseWidth, float baseHeight);
    static SectionRecord flipUpDownNormalized(const SectionRecord& record);
    SectionRecord convertPixelToNormalized(const SectionRecord& record) const;
    SectionRecord convertTopDownPixel(const SectionRecord& record) const;

protected:
    // None for BOTTOM_UP_NORMALIZED and for any value outside the enum.
    virtual NormalizeFunction GetNormalizeFunction() const;
};
void Reflect(engine::EnumBuilder<MultiRectSpriteInfo::RectEnum>& e);

class MultiRectSpriteImage : public engine::Image {
    BD_REFLECT_OBJECT(MultiRectSpriteImage)
public:
    engine::Ref<MultiRectSpriteBaseInfo> m_MultiRectSpriteInfo;

protected:
    void OnPopulateMesh(engine::UIMesh& mesh) override;
};
