/*
 * Writes files into the fixture's resources folder, loads them by path and kind, and checks the
 * identity, fields and lifetime of what comes back, or the error that is logged. Paths leave out
 * the file extension, and one JSON document can hold several assets that refer to each other.
 * Background loads and unloads are queued, so a test looks at them before and after Frame steps
 * the application. Ref variables serve as witnesses of lifetime: they do not keep an asset loaded,
 * and they test false once it is gone. The last tests work on the pixels of a Texture2D directly.
 */
#include <gtest/gtest.h>

#include "tests/engine/content/ContentFixture.h"
#include "engine/content/Resources.h"
#include "engine/content/assets/Sprite.h"
#include "engine/content/assets/TextAsset.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"

// A component that shows a sprite and keeps a text, as icons and tables do.
class AssetUser : public engine::Component {
    BD_REFLECT_OBJECT(AssetUser)
public:
    engine::Ref<engine::Sprite> m_Icon;      // shown sprite
    engine::Ref<engine::Texture2D> m_Sheet;  // the sheet's texture
    engine::Ref<engine::TextAsset> m_Table;  // a text table
};
BD_REGISTER_TYPE(AssetUser)
void AssetUser::Reflect(engine::TypeBuilder<AssetUser>& type) {
    // These names are the keys that scene text uses under "fields" for this component.
    type.Base<engine::Component>()
        .Field("m_Icon", &AssetUser::m_Icon)
        .Field("m_Sheet", &AssetUser::m_Sheet)
        .Field("m_Table", &AssetUser::m_Table);
}

namespace content_test {
namespace {

using engine::Resources;
using engine::Sprite;
using engine::TextAsset;
using engine::Texture2D;
using engine::TypeOf;

// A sheet: the texture is the main asset, two sprites of it are sub-assets
// that refer back into the same document.
const char* const kSheet = R"({"assets": [
  {"type": "Texture2D", "fields": {"m_Width": 64, "m_Height": 32, "m_FilterMode": "Point"}},
  {"type": "Sprite", "name": "Sword", "fields": {"m_Texture": {"resource": "Icons/Sheet"},
     "m_Rect": [0, 0, 32, 32], "m_Pivot": [0.5, 0]}},
  {"type": "Sprite", "name": "Shield", "fields": {"m_Texture": {"resource": "Icons/Sheet"},
     "m_Rect": [32, 0, 32, 32]}}
]})";

// Steps the running application once by a sixtieth of a second, which is when queued loads and
// unloads are carried out. It needs the fixture's application to be alive.
void Frame() { engine::Application::StepFrame(1.0 / 60.0); }

TEST_F(ContentFixture, RawFilesLoadAsTextAssetsWithTheirBytes) {
    // A hex escape takes in every hex digit that follows, so \xBF ends here only because "h" is
    // not one. A word beginning with a to f would need the literal split in two.
    Write("resources/Texts/Hello.txt", "\xEF\xBB\xBFhello\r\nworld");
    Write("resources/Tables/Items.csv", "id\tname\n1\tsword");
    // The length is given because the data starts with a zero byte; built from the bare literal,
    // the string would be empty.
    Write("resources/Data/Blob.bytes", std::string("\0\1\2", 3));
    auto* hello = Resources::Load<TextAsset>("Texts/Hello");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->GetName(), "Hello");
    EXPECT_EQ(hello->bytes(), "\xEF\xBB\xBFhello\r\nworld");
    // text() drops the three-byte UTF-8 mark that bytes() keeps, and leaves the \r\n line end as
    // it is.
    EXPECT_EQ(hello->text(), "hello\r\nworld");
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/Hello"), hello);  // one object per file
    ASSERT_NE(Resources::Load<TextAsset>("Tables/Items"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("Data/Blob")->bytes(), std::string("\0\1\2", 3));
    EXPECT_EQ(Resources::Load<Texture2D>("Texts/Hello"), nullptr);  // another kind: none
}

// A well-formed path with no file behind it gives null and no log entry, so callers can probe for
// optional assets. A malformed path or a file that cannot be built also gives null, but logs one
// error.
TEST_F(ContentFixture, MissingIsQuietWhileBadPathsAndBadFilesAreLogged) {
    // This file parses but names an unknown type, so its error carries a place in the document.
    // The next one stops in the middle of an array, so its error gives a line of text instead.
    Write("resources/Bad/Broken.json", R"({"assets": [{"type": "Nope"}]})");
    Write("resources/Bad/Syntax.json", R"({"assets": [)");
    struct Case {
        const char* path;
        const char* logged;  // nullptr: nothing is logged
    };
    const Case cases[] = {
        {"Icons/Missing", nullptr},
        {"../outside", "not a resources path"},
        {"/etc/passwd", "not a resources path"},
        {"a//b", "not a resources path"},
        {"Bad/Broken", "Broken.json: /assets/0/type: unknown asset type \"Nope\""},
        {"Bad/Syntax", "Syntax.json: line 1"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps one case's errors out of the next one's count.
        engine::LogCapture log;
        EXPECT_EQ(Resources::Load(c.path, TypeOf<Texture2D>()), nullptr) << c.path;
        if (c.logged)
            EXPECT_EQ(log.Count(engine::LogLevel::Error, c.logged), 1) << c.path;
        else
            EXPECT_TRUE(log.Entries().empty()) << c.path;
    }
}

TEST_F(ContentFixture, AnAssetDocumentGivesItsMainAssetFirstAndSubAssetsByKind) {
    Write("resources/Icons/Sheet.json", kSheet);
    auto* tex = Resources::Load<Texture2D>("Icons/Sheet");
    ASSERT_NE(tex, nullptr);
    // The main asset has no "name" in the document, so it takes the file's name.
    EXPECT_EQ(tex->GetName(), "Sheet");
    EXPECT_EQ(tex->width(), 64);
    EXPECT_EQ(tex->m_FilterMode, engine::FilterMode::Point);
    auto* first = Resources::Load<Sprite>("Icons/Sheet");  // the first of the kind
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "Sword");
    EXPECT_EQ(first->texture(), tex);
    // Content gives the pivot as a fraction of the rect and pivot() returns pixels: 0.5 and 0 of a
    // 32 by 32 rect make (16, 0).
    EXPECT_EQ(first->pivot(), engine::Vector2(16, 0));
    const auto sprites = Resources::LoadAll<Sprite>("Icons/Sheet");
    ASSERT_EQ(sprites.size(), 2u);
    // Sprites come in document order, Sword and then Shield.
    EXPECT_EQ(sprites[1]->GetName(), "Shield");
    // The base kind matches every asset, main first.
    const auto all = Resources::LoadAll("Icons/Sheet", TypeOf<engine::Asset>());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], tex);
}

TEST_F(ContentFixture, ContentReferencesPickMainAndSubAssetsWithTheirKindChecked) {
    Write("resources/Icons/Sheet.json", kSheet);
    Write("resources/Texts/Items.txt", "rows");
    LoadScene("Shop", R"({"objects": [{"name": "Slot", "components": [{"type": "AssetUser", "fields": {
        "m_Icon": {"resource": "Icons/Sheet", "name": "Shield"},
        "m_Sheet": {"resource": "Icons/Sheet"},
        "m_Table": {"resource": "Texts/Items"}}}]}]})");
    auto* user = engine::GameObject::Find("Slot")->GetComponent<AssetUser>();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->m_Icon->GetName(), "Shield");
    // Without a "name" the reference means the main asset, and it is the same object that a direct
    // load returns.
    EXPECT_EQ(user->m_Sheet.Get(), Resources::Load<Texture2D>("Icons/Sheet"));
    EXPECT_EQ(user->m_Table->bytes(), "rows");

    struct Case {
        const char* fields;
        const char* pointer;
        const char* message;
    };
    // The first case shows where a reference is stricter than Load: Load<Sprite> on this path
    // would find Sword, but a reference without a name takes the main asset, and a texture does
    // not fit m_Icon.
    const Case cases[] = {
        {R"("m_Icon": {"resource": "Icons/Sheet"})", "/resource", "main asset of \"Icons/Sheet\" is a engine::Texture2D"},
        {R"("m_Icon": {"resource": "Icons/Sheet", "name": "Bow"})", "/resource", "no sub-asset \"Bow\""},
        {R"("m_Icon": {"resource": "Icons/None"})", "/resource", "no asset at resources path \"Icons/None\""},
        {R"("m_Icon": {"ref": "A", "name": "Bow"})", "/name", "picks a sub-asset of a \"resource\""},
        {R"("m_Icon": {"resource": "Icons/Sheet", "name": ""})", "/name", "empty sub-asset name"},
    };
    for (const Case& c : cases) {
        // Puts the fragment inside the fields of a single AssetUser, so every error lies deep in
        // the document. That is why the pointer is searched for its last part and not compared
        // whole.
        const std::string text = std::string(R"({"objects": [{"name": "A", "components": [{"type": "AssetUser", "fields": {)") +
                                 c.fields + "}}]}]}";
        const engine::ContentError e = BuildError(text);
        EXPECT_NE(e.Pointer().find(c.pointer), std::string::npos) << c.fields << ": " << e.what();
        EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.fields << ": " << e.what();
    }
}

TEST_F(ContentFixture, UnloadingUnusedAssetsKeepsWhatIsHeldOrReachedAndBuildsFreedOnesAgain) {
    Write("resources/Icons/Sheet.json", kSheet);
    Write("resources/Texts/A.txt", "a");
    Write("resources/Texts/B.txt", "b");
    Write("resources/Texts/C.txt", "c");
    auto* a = Resources::Load<TextAsset>("Texts/A");
    auto* b = Resources::Load<TextAsset>("Texts/B");
    auto* c = Resources::Load<TextAsset>("Texts/C");
    // Refs do not count as holds: A and C have one each and are still unloaded below.
    engine::Ref<TextAsset> refA = a, refB = b, refC = c;
    // The id is saved now because the object behind a will be gone when it is compared.
    const int idA = a->GetInstanceID();
    // Holds B until Reset is called, which makes the count of 1 checked below.
    engine::ResourceHold holdB(b);
    // A living component reaches the sheet's shield sprite; the sheet's
    // texture and other sprite go with it.
    LoadScene("Shop", R"({"objects": [{"name": "Slot", "components": [{"type": "AssetUser", "fields": {
        "m_Icon": {"resource": "Icons/Sheet", "name": "Shield"}}}]}]})");
    engine::Ref<Texture2D> sheet = Resources::Load<Texture2D>("Icons/Sheet");
    // A sprite made at run time over the sheet's texture, reached by nothing.
    engine::Ref<Sprite> made = Sprite::Create(sheet.Get(), engine::Rect(0, 0, 8, 8), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(Resources::HoldCount(b), 1);

    auto op = Resources::UnloadUnusedAssets();
    // The call only queues the work, so the operation is still open and all assets are alive at
    // this point.
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(refA);  // nothing happens before the next frame
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(refA);  // neither held nor reached
    EXPECT_TRUE(refB);   // held
    EXPECT_FALSE(refC);
    EXPECT_TRUE(sheet);  // reached through the component's sprite
    EXPECT_FALSE(made);  // made at run time, reached by nothing
    auto* again = Resources::Load<TextAsset>("Texts/A");
    ASSERT_NE(again, nullptr);
    // Ids are compared and not pointers, since a new object may be given the address of the freed
    // one.
    EXPECT_NE(again->GetInstanceID(), idA);  // built anew
    EXPECT_EQ(again->bytes(), "a");

    // Once the component is gone and the hold dropped, everything goes.
    engine::Object::Destroy(engine::GameObject::Find("Slot"));
    // B loses its only hold, and with Slot destroyed no component reaches the sheet either, so the
    // next unload finds nothing to keep.
    holdB.Reset();
    Frame();
    // The returned operation is dropped here, and the unload still runs in the next frame.
    Resources::UnloadUnusedAssets();
    Frame();
    EXPECT_FALSE(refB);
    EXPECT_FALSE(sheet);
    EXPECT_EQ(Resources::LoadedAssetCount(), 0);
}

TEST_F(ContentFixture, AHeldRunTimeSpriteKeepsItsTextureAndReleaseWithoutAHoldIsAnError) {
    Write("resources/Icons/Plain.json", R"({"assets": [{"type": "Texture2D", "fields": {"m_Width": 4, "m_Height": 4}}]})");
    engine::Ref<Texture2D> tex = Resources::Load<Texture2D>("Icons/Plain");
    engine::Ref<Sprite> sprite = Sprite::Create(tex.Get(), engine::Rect(0, 0, 4, 4), engine::Vector2(0.5f, 0.5f));
    // Retain is the manual form of a hold and must be paired with Release. Nothing else reaches
    // this sprite, so the hold alone carries it through the unload.
    Resources::Retain(sprite.Get());
    Resources::UnloadUnusedAssets();
    Frame();
    EXPECT_TRUE(sprite);
    EXPECT_TRUE(tex);  // reached through the held sprite's field
    Resources::Release(sprite.Get());
    engine::LogCapture log;
    Resources::Release(sprite.Get());  // no hold left
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no hold to release"), 1);
    // The extra Release is refused and leaves the count at 0, not below it.
    EXPECT_EQ(Resources::HoldCount(sprite.Get()), 0);
    Resources::UnloadUnusedAssets();
    Frame();
    // With no hold left both go: the sprite was the only thing that reached the texture.
    EXPECT_FALSE(sprite);
    EXPECT_FALSE(tex);
}

TEST_F(ContentFixture, LoadAllOfAFolderGoesByPathBytes) {
    Write("resources/Texts/b.txt", "b");
    // This name differs from the one above only in case, so the test needs a file system that
    // tells them apart.
    Write("resources/Texts/B.txt", "B");
    Write("resources/Texts/a/z.txt", "az");
    Write("resources/Texts/a.txt", "a");
    Write("resources/Texts/Sheet.json", kSheet);  // no text asset in it
    Write("resources/Other/c.txt", "c");
    std::vector<std::string> got;
    for (TextAsset* t : Resources::LoadAll<TextAsset>("Texts")) got.push_back(t->bytes());
    // Bytes decide the order: "B" (0x42) comes before "a" (0x61), and "a.txt" before "a/z.txt"
    // because "." (0x2E) is less than "/" (0x2F).
    EXPECT_EQ(got, (std::vector<std::string>{"B", "a", "az", "b"}));
    // An empty path means the whole resources folder: the four texts above and Other/c.txt.
    EXPECT_EQ(Resources::LoadAll<TextAsset>("").size(), 5u);
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("Nowhere").empty());
}

TEST_F(ContentFixture, TemplatesAndAssetsShareTheKindForm) {
    Write("resources/Units/Unit.json", R"({"objects": [{"name": "Unit", "components": [{"type": "Probe"}]}]})");
    Write("resources/Icons/Sheet.json", kSheet);
    engine::LogCapture log;
    // Load without a kind asks for a template, so both calls return the same object.
    EXPECT_EQ(Resources::Load("Units/Unit", TypeOf<engine::GameObject>()), Resources::Load("Units/Unit"));
    // Asking for a component type finds it on the template.
    EXPECT_NE(Resources::Load("Units/Unit", TypeOf<Probe>()), nullptr);
    EXPECT_EQ(Resources::Load("Units/Unit", TypeOf<Texture2D>()), nullptr);  // a template has no assets
    EXPECT_EQ(Resources::Load("Icons/Sheet", TypeOf<engine::GameObject>()), nullptr);  // assets are no template
    // A file of another form counts as no match, not as an error, so none of the calls above may
    // log.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ContentFixture, BackgroundLoadsLandInTheNextFrame) {
    Write("resources/Icons/Sheet.json", kSheet);
    auto request = Resources::LoadAsync("Icons/Sheet", TypeOf<Sprite>());
    auto missing = Resources::LoadAsync("Icons/None", TypeOf<Sprite>());
    EXPECT_FALSE(request->isDone());
    // Until the request is done its asset reads as null, so isDone has to be checked to tell
    // pending from missing.
    EXPECT_EQ(request->asset(), nullptr);
    Frame();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->progress(), 1.0f);
    // The background load and the direct one share a single object.
    EXPECT_EQ(request->asset(), Resources::Load<Sprite>("Icons/Sheet"));
    EXPECT_TRUE(missing->isDone());
    // A missing file still completes its request, with a null asset, so a waiter does not hang.
    EXPECT_EQ(missing->asset(), nullptr);
}

TEST_F(ContentFixture, ABackgroundLoadKeepsItsAssetUntilTheRequestGoes) {
    Write("resources/Icons/Sheet.json", kSheet);
    // An unload queued behind the load runs in the same frame, before the
    // waiter sees the result: the request's hold keeps the file's assets.
    auto request = Resources::LoadAsync("Icons/Sheet", TypeOf<Sprite>());
    Resources::UnloadUnusedAssets();
    Frame();
    ASSERT_TRUE(request->isDone());
    ASSERT_NE(request->asset(), nullptr);
    EXPECT_EQ(request->asset(), Resources::Load<Sprite>("Icons/Sheet"));
    // Watches the asset without holding it, so that dropping the request below is what lets it go.
    engine::Ref<engine::Object> loaded = request->asset();
    // Gives up the request's hold; from here on nothing keeps the file's assets.
    request.reset();
    Resources::UnloadUnusedAssets();
    Frame();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(Resources::LoadedAssetCount(), 0);

    // A request without a kind is refused with an error, not followed.
    engine::LogCapture log;
    // The null kind is reported when the request is carried out, and the request still completes.
    auto kindless = Resources::LoadAsync("Icons/Sheet", nullptr);
    Frame();
    EXPECT_TRUE(kindless->isDone());
    EXPECT_EQ(kindless->asset(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no kind given"), 1);
}

TEST_F(ContentFixture, OperationsLeftWhenTheApplicationEndsCompleteWithAnError) {
    Write("resources/Icons/Sheet.json", kSheet);
    auto load = Resources::LoadAsync("Icons/Sheet", TypeOf<Sprite>());
    auto unload = Resources::UnloadUnusedAssets();
    // Ends the application with both operations still queued, as no frame has been stepped. They
    // must complete with an error, or code waiting on them would never go on.
    m_App.reset();
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(load->asset(), nullptr);
    EXPECT_EQ(load->error(), "the application ended");
    ASSERT_TRUE(unload->isDone());
    EXPECT_EQ(unload->error(), "the application ended");
    // Without an Application the load is over at once, with its error.
    auto late = Resources::LoadAsync("Icons/Sheet", TypeOf<Sprite>());
    EXPECT_TRUE(late->isDone());
    EXPECT_FALSE(late->error().empty());
}

TEST_F(ContentFixture, AFileWithADestroyedAssetIsBuiltAgainWhole) {
    Write("resources/Icons/Sheet.json", kSheet);
    auto* tex = Resources::Load<Texture2D>("Icons/Sheet");
    ASSERT_NE(tex, nullptr);
    engine::Ref<Sprite> oldSword = Resources::Load<Sprite>("Icons/Sheet");
    // Destroying one asset makes the whole file stale: the next load builds every asset in it
    // again, so that new sprites refer to the new texture.
    engine::Object::Destroy(tex);  // by game code; its sprites still live
    auto* again = Resources::Load<Texture2D>("Icons/Sheet");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, tex);
    auto* sword = Resources::Load<Sprite>("Icons/Sheet");
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->texture(), again);
    // Two and not four: the sprites of the old build are no longer found by path.
    EXPECT_EQ(Resources::LoadAll<Sprite>("Icons/Sheet").size(), 2u);
    // The survivors of the old build stay while something reaches them.
    EXPECT_TRUE(oldSword);
    EXPECT_NE(oldSword.Get(), sword);
    // Only a Ref points at the old sword, and that does not count as reaching it, so this unload
    // frees it.
    Resources::UnloadUnusedAssets();
    Frame();
    EXPECT_FALSE(oldSword);
}

TEST_F(ContentFixture, AssetFilesThatReferToEachOtherFailInsteadOfLooping) {
    // The sprite here needs the texture in B, and B cannot be finished without its own sprite,
    // which needs A again. Loading must notice that A is already being built.
    Write("resources/Loop/A.json", R"({"assets": [{"type": "Sprite", "fields": {"m_Texture": {"resource": "Loop/B"}}}]})");
    Write("resources/Loop/B.json", R"({"assets": [{"type": "Texture2D", "fields": {"m_Width": 1, "m_Height": 1}},
        {"type": "Sprite", "name": "Back", "fields": {"m_Texture": {"resource": "Loop/A"}}}]})");
    engine::LogCapture log;
    EXPECT_EQ(Resources::Load<Sprite>("Loop/A"), nullptr);
    // The error is logged once for the whole loop, not once for each file in it.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "refers to itself"), 1);
}

}  // namespace
}  // namespace content_test

namespace content_test {
namespace {

TEST_F(ContentFixture, ATextureHoldsPixelsThatStartTransparentBlack) {
    Texture2D tex(4, 3);
    EXPECT_EQ(tex.GetPixel(3, 2), engine::Color32());
    // 4 columns by 3 rows make 12 pixels.
    EXPECT_EQ(tex.GetPixels().size(), 12u);
    tex.SetPixel(1, 2, engine::Color32(10, 20, 30, 40));
    tex.SetPixel(9, 9, engine::Color32(1, 1, 1, 1));  // outside: ignored
    EXPECT_EQ(tex.GetPixel(1, 2), engine::Color32(10, 20, 30, 40));
    // A pixel's index is y * width + x, so (1, 2) in a texture 4 wide is 2 * 4 + 1 = 9.
    EXPECT_EQ(tex.GetPixels()[2 * 4 + 1], engine::Color32(10, 20, 30, 40));  // rows from the bottom
    // A block written over the right edge is clipped; read back with the outside transparent.
    const std::vector<engine::Color32> block = {{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255}, {4, 0, 0, 255}};
    // The 2 by 2 block starts at column 3, the last one. block[0] lands on (3, 0) and block[2] on
    // (3, 1), while block[1] and block[3] fall on column 4 and are dropped.
    tex.SetPixels(3, 0, 2, 2, block);
    const std::vector<engine::Color32> back = tex.GetPixels(3, 0, 2, 2);
    EXPECT_EQ(back[0], block[0]);
    // Reading past the edge gives the default colour, so the result keeps its full size of four
    // entries.
    EXPECT_EQ(back[1], engine::Color32());
    EXPECT_EQ(back[2], block[2]);
    tex.Resize(2, 2);
    EXPECT_EQ(tex.width(), 2);
    EXPECT_EQ(tex.GetPixel(1, 1), engine::Color32());
    tex.Apply();
    // Only Apply is counted; the pixel writes and the Resize before it leave the count alone.
    EXPECT_EQ(tex.applyCount(), 1);
}

TEST_F(ContentFixture, ATextureDocumentWithoutASizeFailsNamingTheField) {
    // A height of 0 fails the load, and the error points at m_Height because the width of 8 is
    // valid.
    Write("resources/Icons/Flat.json", R"({"assets": [{"type": "Texture2D", "fields": {"m_Width": 8, "m_Height": 0}}]})");
    Write("resources/Icons/Sized.json", R"({"assets": [{"type": "Texture2D", "fields": {"m_Width": 2, "m_Height": 2}}]})");
    engine::LogCapture log;
    EXPECT_EQ(Resources::Load<Texture2D>("Icons/Flat"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "/m_Height"), 1);
    Texture2D* sized = Resources::Load<Texture2D>("Icons/Sized");
    ASSERT_NE(sized, nullptr);
    // Pixels of a texture built from a document start out as the default colour, as they do in one
    // made in code.
    EXPECT_EQ(sized->GetPixel(1, 1), engine::Color32());
}

}  // namespace
}  // namespace content_test
