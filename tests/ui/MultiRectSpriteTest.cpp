// Multi-rectangle sprites (section tables and the image's mesh) and the
// authoring tool's data: views, capture, the frame matrix cache, preview
// widening, the dirty test and export.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/app/Log.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/ui/UIFixture.h"
#include "ui/guikit/MultiRectSprite.h"
#include "ui/guikit/MultiRectSpriteAuthoring.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Record = MultiRectSpriteBaseInfo::SectionRecord;
using RectEnum = MultiRectSpriteInfo::RectEnum;

// Builds small section tables and editing scenes in memory and checks the numbers that come out of
// them. Table() fixes the image sizes, so that one pixel record can be traced to fractions and
// then to mesh positions and texture coordinates. AuthoringTest adds a creator, a picture frame,
// two view objects and a section template, which its tests reach through root and creator. Control
// there runs in order: place sections, choose a view, capture, then export; a bulk destination
// capture is refused while the source view is on.
class MultiRectSpriteTest : public ui_test::UIFixture {
protected:
    // The original is 200 wide but the graphic 100, so the two rectangles of a record divide by
    // different widths: x = 50 is 0.25 of the original and would be 0.5 of the graphic. A mix-up
    // of the two sizes therefore shows in the results.
    MultiRectSpriteInfo* Table(RectEnum type, std::vector<Record> sections) {
        auto* info = engine::GameObject::Create("Table")->AddComponent<MultiRectSpriteInfo>();
        info->originalWidth = 200;
        info->originalHeight = 100;
        info->graphicWidth = 100;
        info->graphicHeight = 100;
        info->sectionRectType = type;
        info->pixelSections = std::move(sections);
        return info;
    }
};

TEST_F(MultiRectSpriteTest, SectionTablesNormaliseByTheirRectType) {
    struct Case {
        RectEnum type;
        Record in;
        Record out;
    };
    // Pixel types divide by the table's sizes, and top-down types also flip y to 1 - y - height.
    // In the second row y = 0 and height 10 of 100 give 1 - 0 - 0.1 = 0.9; in the third, 1 - 0.25
    // - 0.25 = 0.5. The value 7 is none of the four types above it, and its record must pass
    // through unchanged.
    const Case cases[] = {
        {RectEnum::BOTTOM_UP_PIXEL, {engine::Rect(50, 0, 100, 100), engine::Rect(0, 0, 100, 100)},
         {engine::Rect(0.25f, 0, 0.5f, 1), engine::Rect(0, 0, 1, 1)}},
        {RectEnum::TOP_DOWN_PIXEL, {engine::Rect(0, 0, 20, 10), engine::Rect(0, 0, 10, 10)},
         {engine::Rect(0, 0.9f, 0.1f, 0.1f), engine::Rect(0, 0.9f, 0.1f, 0.1f)}},
        {RectEnum::TOP_DOWN_NORMALIZED, {engine::Rect(0, 0.25f, 0.5f, 0.25f), engine::Rect(0, 0, 1, 0.5f)},
         {engine::Rect(0, 0.5f, 0.5f, 0.25f), engine::Rect(0, 0.5f, 1, 0.5f)}},
        {RectEnum::BOTTOM_UP_NORMALIZED, {engine::Rect(0.1f, 0.2f, 0.3f, 0.4f), engine::Rect(0, 0, 1, 1)},
         {engine::Rect(0.1f, 0.2f, 0.3f, 0.4f), engine::Rect(0, 0, 1, 1)}},
        {static_cast<RectEnum>(7), {engine::Rect(5, 6, 7, 8), engine::Rect(1, 2, 3, 4)}, {engine::Rect(5, 6, 7, 8), engine::Rect(1, 2, 3, 4)}},
    };
    for (const Case& c : cases) {
        const auto out = Table(c.type, {c.in})->NormalizedSections();
        // Has to stop the test on failure, since out[0] is read next.
        ASSERT_EQ(out.size(), 1u);
        for (const auto& [got, want] : {std::pair{out[0].originalRect, c.out.originalRect},
                                        std::pair{out[0].graphicRect, c.out.graphicRect}}) {
            EXPECT_NEAR(got.x, want.x, 1e-6f) << static_cast<int>(c.type);
            EXPECT_NEAR(got.y, want.y, 1e-6f) << static_cast<int>(c.type);
            EXPECT_NEAR(got.width, want.width, 1e-6f) << static_cast<int>(c.type);
            EXPECT_NEAR(got.height, want.height, 1e-6f) << static_cast<int>(c.type);
        }
    }
}

TEST_F(MultiRectSpriteTest, TheImageBuildsOneQuadPerSectionInsideItsAtlasRegion) {
    engine::GameObject* canvas = MakeCanvas();
    // The picture is 200 x 100 around its centre, so a fraction f across it lies at x = -100 +
    // 200f, and a fraction up it at y = -50 + 100f.
    engine::GameObject* go = MakeRect("Picture", canvas, Vector2(0, 0), Vector2(200, 100));
    auto* image = go->AddComponent<MultiRectSpriteImage>();
    image->SetColor(engine::Color(1, 0.5f, 0, 1));
    engine::Texture2D atlas(200, 100);
    // The sprite is the right half of the atlas, u from 0.5 to 1, so a u computed without the
    // region's offset would fall below 0.5.
    image->SetSprite(engine::Sprite::Create(&atlas, engine::Rect(100, 0, 100, 100), Vector2(0.5f, 0.5f)));
    image->m_MultiRectSpriteInfo = Table(RectEnum::BOTTOM_UP_PIXEL, {{engine::Rect(50, 0, 100, 100), engine::Rect(0, 0, 100, 100)},
                                                                     {engine::Rect(0, 0, 20, 10), engine::Rect(0, 50, 50, 50)}});
    image->Rebuild();
    const engine::UIMesh& mesh = image->mesh();
    ASSERT_EQ(mesh.vertexCount(), 8u);
    // Corners run lower left, lower right, upper right, upper left. Each quad is two triangles
    // sharing the diagonal 0-2, and the second quad repeats the pattern with 4 added.
    EXPECT_EQ(mesh.indices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    // First section: the middle half of the image, the whole sprite region.
    const Vector3 positions[4] = {{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}};
    const Vector2 uvs[4] = {{0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh.vertices[static_cast<size_t>(i)].position, positions[i]) << i;
        EXPECT_EQ(mesh.vertices[static_cast<size_t>(i)].uv, uvs[i]) << i;
    }
    // Second section: its graphic part (0, 0.5)-(0.5, 1) scaled into the region.
    EXPECT_EQ(mesh.vertices[4].uv, Vector2(0.5f, 0.5f));
    EXPECT_EQ(mesh.vertices[6].uv, Vector2(0.75f, 1));
    // Vertex 6 is the second quad's upper-right corner: 20 of 200 and 10 of 100 are 0.1 each way,
    // so x = -100 + 20 and y = -50 + 10.
    EXPECT_EQ(mesh.vertices[6].position, Vector3(-80, -40, 0));
    for (const engine::UIVertex& v : mesh.vertices) {
        EXPECT_GE(v.uv.x, 0.5f);  // never outside the sprite's region
        // The green of 0.5 is expected at byte precision: 0.5 x 255 = 127.5, which becomes 128.
        EXPECT_EQ(v.color, engine::Color(engine::Color32(255, 128, 0, 255)));
        EXPECT_EQ(v.normal, Vector3(0, 0, -1));
        EXPECT_EQ(v.tangent, engine::Vector4(1, 0, 0, -1));
    }
    // No sections: an empty mesh; no table or no texture: nothing added.
    image->m_MultiRectSpriteInfo = Table(RectEnum::BOTTOM_UP_PIXEL, {});
    // The mesh held 8 vertices before this rebuild, so the zero below also shows that old quads
    // are dropped.
    image->Rebuild();
    EXPECT_EQ(image->mesh().vertexCount(), 0u);
    image->m_MultiRectSpriteInfo = nullptr;
    image->Rebuild();
    EXPECT_EQ(image->mesh().vertexCount(), 0u);
}

// The editing scene: a creator on the canvas root, a 100 x 50 picture frame
// centred on the screen (its lower-left corner at world (590, 335)), the
// source raw image and destination area, and a section group.
class AuthoringTest : public MultiRectSpriteTest {
protected:
    void SetUp() override {
        MultiRectSpriteTest::SetUp();
        root = MakeCanvas("Editor");
        creator = root->AddComponent<MultiRectSpriteInfoCreator>();
        engine::GameObject* frame = MakeRect("Frame", root, Vector2(0, 0), Vector2(100, 50));
        creator->modeImageSize = RT(frame);
        creator->sourceRawImage = MakeRect("Source", root, Vector2(0, 0), Vector2(100, 50))->AddComponent<engine::RawImage>();
        creator->destRectTransform = RT(MakeRect("Dest", root, Vector2(0, 0), Vector2(100, 50)));
        creator->sectionGroupParent = MakeRect("Sections", root, Vector2(0, 0), Vector2(0, 0));
        // The destination size differs from the 100 x 50 frame, so a change of view moves the
        // corner that offsets are measured from.
        creator->destWidth = 40;
        creator->destHeight = 20;
        engine::GameObject* tpl = MakeRect("Template", root, Vector2(0, 0), Vector2(30, 10));
        auto* section = tpl->AddComponent<MultiRectCreatorSection>();
        section->rectTransform = RT(tpl);
        section->rawImage = MakeRect("Preview", tpl, Vector2(0, 0), Vector2(30, 10))->AddComponent<engine::RawImage>();
        // The template is only the pattern for CreateSourceSection; the tests work on the sections
        // made from it.
        tpl->SetActive(false);
        creator->sectionTemplate = section;
    }
    // A section whose frame's lower-left corner is `at` pixels from the picture's.
    MultiRectCreatorSection* Section(Vector2 at) {
        MultiRectCreatorSection* s = creator->CreateSourceSection();
        // Anchored positions run from centre to centre, so the frame's half size (50, 25) is taken
        // off and the section's half size (15, 5) added. An offset of (50, 20) gives (15, 0). This
        // holds only while the frame is 100 x 50.
        RT(s->gameObject())->SetAnchoredPosition(Vector2(-50 + at.x + 15, -25 + at.y + 5));
        return s;
    }
    static engine::RectTransform* RT(engine::GameObject* go) { return ui_test::UIFixture::Rect(go); }

    engine::GameObject* root = nullptr;
    MultiRectSpriteInfoCreator* creator = nullptr;
};

TEST_F(AuthoringTest, CapturesWithoutATextureStoreZeroPixelsAndExportOnlyFullPairs) {
    MultiRectCreatorSection* a = Section(Vector2(0, 0));
    MultiRectCreatorSection* b = Section(Vector2(50, 20));
    EXPECT_EQ(a->gameObject()->GetName(), "Section");
    creator->ViewSourceTexture();
    EXPECT_TRUE(creator->IsViewingSourceTexture());
    // Neither section has a source capture yet, which counts as dirty.
    EXPECT_TRUE(creator->IsSectionStateDirty());
    creator->CaptureNewSectionSourceState();
    EXPECT_FALSE(creator->IsSectionStateDirty());
    EXPECT_EQ(a->sourceStateValue.pixelRect, engine::Rect(0, 0, 0, 0));
    // The fractions come from the frame and need no texture: b starts 50 of 100 across and is 10
    // of 50 high.
    EXPECT_NEAR(b->sourceStateValue.uvRect.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b->sourceStateValue.uvRect.height, 0.2f, 1e-5f);
    {
        engine::LogCapture log;
        creator->CaptureNewSectionDestState();  // the wrong view: nothing
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "not viewing dest texture"), 1);
        EXPECT_FALSE(a->hasDestStateValue);
    }
    creator->ViewDestTexture();
    EXPECT_FALSE(creator->IsViewingSourceTexture());
    // The dest view sizes the frame to 40 x 20 (lower left at (620, 350)); the
    // section moves to 4 pixels from its left edge.
    RT(a->gameObject())->SetAnchoredPosition(Vector2(-1, -5));
    a->CaptureDestState();  // b is left with one view
    // The section's left edge is -1 - 15 = -16 and the frame's is -20, hence 4. Its lower edge, -5
    // - 5 = -10, is also the frame's, hence 0.
    EXPECT_EQ(a->destStateValue.pixelRect, engine::Rect(4, 0, 30, 10));
    EXPECT_TRUE(creator->IsSectionStateDirty());
    creator->ViewSourceTexture();  // sections go back to their source layout
    // This is where Section() put it for offset (0, 0): -50 + 15 and -25 + 5. The move made in the
    // destination view must not leak into the source layout.
    EXPECT_EQ(RT(a->gameObject())->anchoredPosition(), Vector2(-35, -20));
    auto* out = engine::GameObject::Create("Out")->AddComponent<MultiRectSpriteInfo>();
    out->originalWidth = 7;
    creator->destSpriteInfo = out;
    creator->ExportDestSpriteInfo();
    EXPECT_EQ(out->originalWidth, 7);  // no source texture: left as it was
    EXPECT_EQ(out->graphicWidth, 40);
    EXPECT_EQ(out->sectionRectType, RectEnum::BOTTOM_UP_PIXEL);
    // Only a was captured in both views, so b is left out. A zero source rectangle still counts as
    // a capture.
    ASSERT_EQ(out->pixelSections.size(), 1u);
    EXPECT_EQ(out->pixelSections[0].originalRect, engine::Rect(0, 0, 0, 0));
    EXPECT_EQ(out->pixelSections[0].graphicRect, engine::Rect(4, 0, 30, 10));
}

TEST_F(AuthoringTest, TheFrameMatrixIsKeptForMovesBelowATenth) {
    engine::Texture2D source(10, 5);
    creator->sourceTexture = &source;
    // Assigning the field is followed by this call, so the creator takes up the new texture before
    // a view is chosen.
    creator->OnSourceTextureChange();
    creator->ViewSourceTexture();
    MultiRectCreatorSection* s = Section(Vector2(0, 0));
    // Fixes the frame at 100 x 50 whatever size it had, so that a 10 x 5 texture gets pixels of 10
    // units and the section sits in the frame's corner.
    creator->modeImageSize->SetSizeWithCurrentAnchors(Vector2(100, 50));
    creator->CaptureSectionSourceState();
    // The first capture has no matrix to reuse and builds one; the counts below go on from here.
    EXPECT_EQ(creator->matrixBuildCount(), 1);
    // A source pixel is 10 x 10 world units here: 30 x 10 is 3 x 1 pixels.
    EXPECT_EQ(s->sourceStateValue.pixelRect, engine::Rect(0, 0, 3, 1));
    // Odd pixel sizes widen the preview by 0.5001 of a source pixel.
    const engine::Rect uv = s->rawImage->uvRect();
    // 3 pixels of 10 make 0.3, widened to about 0.35; 1 pixel of 5 makes 0.2, widened to about
    // 0.3. Only the preview is widened, as the stored pixelRect above is still 3 x 1.
    EXPECT_NEAR(uv.width, 0.3f + 0.5001f / 10, 1e-6f);
    EXPECT_NEAR(uv.height, 0.2f + 0.5001f / 5, 1e-6f);
    EXPECT_EQ(s->rawImage->texture(), &source);
    struct Move {
        float dx;
        int builds;
    };
    // The order matters, since the count carries over. The first move is 0.05 and reuses the
    // matrix. The second ends 0.2 from where the matrix was built and 0.15 from the last position,
    // above a tenth by either measure.
    for (const Move& m : {Move{0.05f, 1}, Move{0.2f, 2}}) {
        RT(creator->modeImageSize->gameObject())->SetAnchoredPosition(Vector2(m.dx, 0));
        creator->CaptureSectionSourceState();
        EXPECT_EQ(creator->matrixBuildCount(), m.builds) << m.dx;
    }
    // Recapturing from the old frame after a small move: the cache was used.
    RectTransformValue snapshot(*RT(s->gameObject()));
    EXPECT_TRUE(snapshot.Equals(s->sourceStateValue.rectTransformValue));
    // The section is 30 x 10, so this changes the size and nothing else, and that alone must break
    // equality.
    snapshot.sizeDelta = Vector2(1, 1);
    EXPECT_FALSE(snapshot.Equals(s->sourceStateValue.rectTransformValue));
}

TEST_F(AuthoringTest, ASectionOutsideAnEditorReportsTheMissingCreator) {
    // With no parent the object is not below the Editor canvas, so the search from its own root
    // finds no creator although the scene has one.
    engine::GameObject* loose = MakeRect("Loose", nullptr, Vector2(0, 0), Vector2(10, 10));
    auto* s = loose->AddComponent<MultiRectCreatorSection>();
    engine::LogCapture log;
    s->CaptureSourceState();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "MultiRectSpriteInfoCreator component not found in root"), 1);
    creator->sourceRawImage->gameObject()->SetActive(false);
    creator->destRectTransform->gameObject()->SetActive(false);
    EXPECT_FALSE(creator->IsSectionStateDirty());  // neither view on
}

}  // namespace
