/*
 * Packs small content trees into bundle containers, opens the results and loads assets from them.
 * The fixture tests write documents through Write, pack the tree under m_Dir, and then check
 * either the opened bundles or the text of the error thrown. The ShippedBundles tests use the
 * content under BD_CONTENT_DIR instead: one packs and opens its declared bundles, the other
 * compares the stored bundles on disk with freshly packed ones.
 */
#include <gtest/gtest.h>

#include "tests/engine/content/ContentFixture.h"
#include "engine/content/assets/Sprite.h"
#include "engine/content/assets/TextAsset.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/content/bundle/BundlePacker.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"

namespace content_test {
namespace {

using engine::AssetBundle;
using engine::BundlePacker;

// One document with two assets: the texture has no name of its own, and the sprite "Dot" refers to
// its own file by path, so packing this file needs no other file.
const char* const kTexture = R"({"assets": [{"type": "Texture2D", "fields": {"m_Width": 8, "m_Height": 8}},
    {"type": "Sprite", "name": "Dot", "fields": {"m_Texture": {"asset": "Assets/Bundled/Art/Tex.json"}}}]})";
// AssetUser is the asset-holding component of the asset tests.
const char* const kUnit = R"({"objects": [{"name": "Unit", "components": [{"type": "Probe"}, {"type": "AssetUser",
    "fields": {"m_Sheet": {"asset": "Assets/Bundled/Art/Tex.json"}}}]}]})";

class BundlePackerFixture : public ContentFixture {
protected:
    // Files written under "bundled/" are the ones declarations call "Assets/Bundled/". No
    // bundles.json is written here, so each test supplies its own declaration. Unit.json refers to
    // Art/Tex.json, which is why a bundle holding Units needs one holding Art.
    void WriteSample() {
        Write("bundled/Art/Tex.json", kTexture);
        Write("bundled/Art/b.txt", "b");
        // Written after b.txt but expected before it in the bundle, so the directory order cannot
        // simply be the order of writing.
        Write("bundled/Art/a.csv", "a");
        Write("bundled/Units/Unit.json", kUnit);
        Write("bundled/Scenes/Stage.json", R"({"objects": [{"name": "Stage"}]})");
    }
};

TEST_F(BundlePackerFixture, PacksDeclaredBundlesThatOpenAndServeTheirFiles) {
    WriteSample();
    Write("bundles/bundles.json", R"({"bundles": [
        {"name": "prefab/art", "files": ["Assets/Bundled/Art"], "main": "Assets/Bundled/Art/Tex.json"},
        {"name": "prefab/units", "files": ["Assets/Bundled/Units/Unit.json"], "dependencies": ["prefab/art"],
         "scenes": ["Assets/Bundled/Scenes"]}]})");
    const auto packed = BundlePacker::PackTo(m_Dir.string(), (m_Dir / "out").string());
    ASSERT_EQ(packed.size(), 2u);
    // The slash in "prefab/units" becomes a dash, so the containers lie side by side in one
    // folder.
    EXPECT_EQ(packed[1].fileName, "prefab-units.bytes");
    EXPECT_TRUE(std::filesystem::exists(m_Dir / "out/AssetBundle/prefab-art.bytes"));
    EXPECT_EQ(BundlePacker::Pack(m_Dir.string())[0].bytes, packed[0].bytes);  // same bytes every run

    // Opened before the units bundle, whose Unit refers to a texture that only this bundle holds.
    AssetBundle* art = AssetBundle::LoadFromFile((m_Dir / "out/AssetBundle/prefab-art.bytes").string());
    ASSERT_NE(art, nullptr);
    // A folder's files in byte-wise order of their paths.
    const auto& files = art->directory().files;
    // Byte-wise order puts capitals first: "T" comes before "a", so Tex.json leads a.csv and
    // b.txt.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].path, "Assets/Bundled/Art/Tex.json");
    EXPECT_EQ(files[1].path, "Assets/Bundled/Art/a.csv");
    EXPECT_EQ(files[2].path, "Assets/Bundled/Art/b.txt");
    EXPECT_EQ(art->LoadAsset<engine::TextAsset>("a")->bytes(), "a");
    // The lookup goes by file name without extension: "Tex" finds the sprite even though the
    // sprite is named "Dot".
    ASSERT_NE(art->LoadAsset<engine::Sprite>("Tex"), nullptr);
    // The main asset of Tex.json is its texture, and comparing pointers shows that the sprite's
    // reference led to that same object and not to a second copy.
    EXPECT_EQ(art->LoadAsset<engine::Sprite>("Tex")->texture(), art->mainAsset());

    AssetBundle* units = AssetBundle::LoadFromMemory(packed[1].bytes);
    ASSERT_NE(units, nullptr);
    auto* unit = units->LoadAsset<engine::GameObject>("Unit");
    ASSERT_NE(unit, nullptr);
    const engine::Type* user = engine::Reflection::FindType("AssetUser");
    ASSERT_NE(user, nullptr);
    // The name "Unit" can also be asked for with the type of a component the object carries.
    EXPECT_NE(units->LoadAsset("Unit", user), nullptr);
    // The declaration gives a folder under "scenes", and it is expanded to the documents inside
    // it.
    EXPECT_EQ(units->GetAllScenePaths(), std::vector<std::string>{"Assets/Bundled/Scenes/Stage.json"});
}

// The rows share one content tree and only bundles.json is rewritten between them, so they differ
// in their declaration alone.
TEST_F(BundlePackerFixture, RefusesWhatCannotBePackedAndNamesIt) {
    WriteSample();
    // This file exists so that the row naming it as "main" fails for being outside the bundle and
    // not for being missing.
    Write("resources/Loose.json", R"({"assets": [{"type": "Texture2D", "fields": {"m_Width": 1, "m_Height": 1}}]})");
    // Kept in a folder of its own, so only the row that packs Refs meets this reference to a
    // scene.
    Write("bundled/Refs/ToScene.json", R"({"objects": [{"name": "R", "components": [{"type": "Probe", "fields": {
        "m_Object": {"asset": "Assets/Bundled/Scenes/Stage.json"}}}]}]})");
    // `bundles` is the bare JSON array, and `message` is a fragment the error text must contain,
    // not the whole text.
    struct Case {
        const char* bundles;
        const char* message;
    };
    // In the first row Units is packed without Art and without a dependency, so the texture
    // Unit.json refers to is in no bundle it can reach.
    const Case cases[] = {
        {R"([{"name": "u", "files": ["Assets/Bundled/Units"]}])", "refers to \"Assets/Bundled/Art/Tex.json\""},
        {R"([{"name": "a", "files": ["Assets/Bundled/Art"], "dependencies": ["b"]},
             {"name": "b", "files": ["Assets/Bundled/Units"], "dependencies": ["a"]}])", "dependency cycle a -> b -> a"},
        {R"([{"name": "a", "files": ["Assets/Bundled/Art"], "dependencies": ["zz"]}])", "unknown dependency \"zz\""},
        {R"([{"name": "a", "files": ["Assets/Bundled/../../etc"]}])", "not a relative name"},
        {R"([{"name": "a", "files": ["/etc/passwd"]}])", "not under Assets/Resources/ or Assets/Bundled/"},
        {R"([{"name": "a", "files": ["Assets/Bundled/Nothing.json"]}])", "does not exist"},
        {R"([{"name": "a", "files": ["Assets/Bundled/Art", "Assets/Bundled/Art/b.txt"]}])", "listed twice"},
        {R"([{"name": "a", "files": ["Assets/Bundled/Art"], "main": "Assets/Resources/Loose.json"}])", "is not one of its files"},
        {R"([{"name": "a"}, {"name": "a"}])", "declared twice"},
        {R"([{"name": "a", "file": []}])", "unknown key \"file\""},
        {R"([{"name": "a", "scenes": ["Assets/Bundled/Art/b.txt"]}])", "is not a .json document"},
        // Two names that would write the same container file.
        {R"([{"name": "prefab/art", "files": ["Assets/Bundled/Art"]}, {"name": "prefab-art"}])",
         "the same container file"},
        {R"([{"name": "a/../b"}])", "not a container name"},
        {R"([{"name": "a\\b"}])", "not a container name"},
        // A scene is no file an {"asset"} reference can load.
        {R"([{"name": "a", "files": ["Assets/Bundled/Refs"], "scenes": ["Assets/Bundled/Scenes"]}])",
         "refers to \"Assets/Bundled/Scenes/Stage.json\""},
    };
    for (const Case& c : cases) {
        // Wraps the row's array, so [{"name": "a"}] becomes {"bundles": [{"name": "a"}]}.
        Write("bundles/bundles.json", std::string(R"({"bundles": )") + c.bundles + "}");
        try {
            BundlePacker::Pack(m_Dir.string());
            // Reached only when Pack throws nothing. It records the failure without ending the
            // test, so the later rows still run.
            ADD_FAILURE() << "packed: " << c.bundles;
        } catch (const ArgumentException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Hero has two components that name bundled files, but only the one with LOAD_ASSET_BUNDLE leads
// to a stored bundle. The LOAD_RESOURCES one adds none, hence the expected size of 1.
TEST_F(BundlePackerFixture, StoredBundlesArePackedForTheReferencesThatLoadFromThem) {
    Write("bundled/Art/Tex.json", kTexture);
    Write("bundled/Units/Plain.json", R"({"objects": [{"name": "Plain"}]})");
    Write("resources/Chars/Hero.json", R"({"objects": [{"name": "Hero", "components": [
        {"type": "DynLoadedAnimation", "fields": {"dynLoadMethod": "LOAD_ASSET_BUNDLE", "assetPath": "Assets/Bundled/Units/Plain.json"}},
        {"type": "DynLoadedAnimation", "fields": {"dynLoadMethod": "LOAD_RESOURCES", "assetPath": "Assets/Bundled/Art/Tex.json"}}]}]})");
    const auto stored = BundlePacker::WriteStored(m_Dir.string());
    ASSERT_EQ(stored.size(), 1u);
    // The stored name is built from the reference: "Assets/Bundled/Units/Plain.json" loses
    // "Assets/", gets ".bytes" for ".json", and goes below a platform folder and an engine version
    // folder.
    EXPECT_EQ(stored[0].fileName, std::string("Android/") + engine::Application::engineVersion() + "/Bundled/Units/Plain.bytes");
    ASSERT_TRUE(std::filesystem::exists(m_Dir / "resources" / stored[0].fileName));
    AssetBundle* b = AssetBundle::LoadFromMemory(stored[0].bytes);
    ASSERT_NE(b, nullptr);
    // No declaration names a main asset here; the single file of a stored bundle provides it.
    ASSERT_NE(b->mainAsset(), nullptr);
    EXPECT_EQ(b->mainAsset()->GetName(), "Plain");

    // A stored bundle holds one file: a reference to another is refused.
    Write("scenes/S.json", R"({"objects": [{"name": "S", "components": [
        {"type": "DynLoadedAnimation", "fields": {"dynLoadMethod": 1, "assetPath": "Assets/Bundled/Units/Unit.json"}}]}]})");
    // Unit.json is written so that the refusal comes from its reference to Tex.json and not from a
    // missing file.
    Write("bundled/Units/Unit.json", kUnit);
    EXPECT_THROW(BundlePacker::PackStored(m_Dir.string()), ArgumentException);
}

// The shipped content's bundles pack and open; each file's directory entry
// names registered types.
TEST(ShippedBundles, PackAndOpen) {
    engine::Application app;
    const auto packed = BundlePacker::Pack(BD_CONTENT_DIR);
    std::vector<std::string> names;
    for (const auto& b : packed) {
        names.push_back(b.name);
        // The opened bundles are not closed, which lets the lookups by name after the loop find
        // them.
        EXPECT_NE(AssetBundle::LoadFromMemory(b.bytes), nullptr) << b.name;
    }
    // The whole list is compared, order included, so adding, renaming or reordering a shipped
    // bundle means changing this line.
    EXPECT_EQ(names, (std::vector<std::string>{"prefab/common", "prefab/units", "staticdata", "prefab/textres", "scenes/demo"}));
    EXPECT_NE(AssetBundle::Find("prefab/common")->LoadAsset<engine::Sprite>("RobotSkin"), nullptr);
    EXPECT_NE(AssetBundle::Find("staticdata")->LoadAsset<engine::TextAsset>("robots"), nullptr);
}

}  // namespace
}  // namespace content_test

namespace content_test {
namespace {

// The stored bundles shipped in the resources folder are what bundletool
// makes of today's content (run "bundletool build" after changing it).
TEST(ShippedBundles, StoredBundlesAreCurrent) {
    const auto stored = engine::BundlePacker::PackStored(BD_CONTENT_DIR);
    // With an empty list the loop below would pass without comparing anything.
    EXPECT_FALSE(stored.empty());
    for (const auto& b : stored) {
        const std::string file = std::string(BD_CONTENT_DIR) + "/resources/" + b.fileName;
        // Stops at a missing file, since the next step reads it.
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        const std::string text = engine::ContentLoader::ReadFile(file);
        // ReadFile returns text while the packer returns bytes, so the text is copied into a byte
        // vector first. One differing byte is enough to call the file stale.
        EXPECT_EQ(std::vector<uint8_t>(text.begin(), text.end()), b.bytes) << file << " is stale";
    }
}

}  // namespace
}  // namespace content_test
