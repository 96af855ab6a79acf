/*
 * Drives asset references that hold an asset path and load it through the engine's resources. The
 * fixture writes small JSON assets, a reference gets its path, `Run` steps its load once, and the
 * state queries and `getResLoaded` then show the outcome. Inline references of one path share a
 * record, so what one of them tried decides what the next one reports; the component form keeps a
 * record per component. Whether the load or the getter comes first matters for a path outside the
 * resources. The last test covers name lookup in an asset collection, which uses no paths.
 */
#include <gtest/gtest.h>

#include "assets/arena/AssetCollection.h"
#include "assets/arena/ResourcesLoadedRes.h"
#include "engine/content/Resources.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"
#include "tests/assets/arena/ArenaAssetsFixture.h"

namespace arena_assets_test {
namespace {

using Zestrun::ResourcesLoadedInlineTexture2D;

class ArenaResourcesLoadedTest : public ArenaAssetsFixture {
protected:
    // The assets are stored as .json, while the references name them as .png or .prefab and
    // `Resources::Load` takes "Icons/Gem" with no extension. The tests therefore depend on the
    // folder and the base name matching, not on the extension.
    void SetUp() override {
        ArenaAssetsFixture::SetUp();
        Write("resources/Icons/Gem.json", R"({"assets": [{"type": "Texture2D", "fields": {"m_Width": 4, "m_Height": 4}}]})");
        Write("resources/Maps/Crate.json", R"({"objects": [{"name": "Crate"}]})");
    }
    static ResourcesLoadedInlineTexture2D Texture(const std::string& path) {
        ResourcesLoadedInlineTexture2D r;
        r.assetPath = path;
        return r;
    }
    // Takes the interface, so inline references and components are driven the same way. `MoveNext`
    // returning false on the first call proves that the load ended without waiting for a frame.
    static void Run(Zestrun::IStoreAssetPath& r) {
        engine::Routine load = r.loadRes();
        EXPECT_FALSE(load.MoveNext());  // one step
    }
};

TEST_F(ArenaResourcesLoadedTest, LoadOutcomesByPath) {
    struct Case {
        const char* path;
        bool success;
        bool object;
    };
    // Success and object are separate columns because a load can succeed with nothing to return:
    // an empty path is treated like one outside the resources. Icons/None fails because no such
    // asset was written.
    const Case cases[] = {
        {"Assets/Resources/Icons/Gem.png", true, true},
        {"assets/resources/Icons/Gem.png", true, true},   // the prefix ignores case
        {"Assets/Resources/Icons/None.png", false, false},
        {"Assets/Arena/Icons/Gem.png", true, false},       // outside the resources: loaded, no object
        {"", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = Texture(c.path);
        Run(r);
        EXPECT_TRUE(r.isLoadResFinish());
        EXPECT_FALSE(r.isLoadResInProgress());
        EXPECT_EQ(r.isLoadResSuccess(), c.success);
        // The getter is asked after the load on purpose. Used first on a path outside the
        // resources, it would leave the record tried and unsuccessful, and the success column
        // would no longer hold.
        EXPECT_EQ(r.getResLoaded() != nullptr, c.object);
    }
    EXPECT_EQ(Logged(), 0);  // the arena's references log nothing
}

TEST_F(ArenaResourcesLoadedTest, ReferencesOfOnePathShareOneRecordOfAnyType) {
    auto first = Texture("Assets/Resources/Icons/None.png");
    Zestrun::ResourcesLoadedInlineSprite second;
    second.assetPath = first.assetPath;
    Run(first);
    // The asset appears after the first reference has already tried the path. The second one still
    // reports failure because the outcome is read from the shared record, not looked up again.
    Write("resources/Icons/None.json", R"({"assets": [{"type": "Texture2D", "fields": {"m_Width": 1, "m_Height": 1}}]})");
    Run(second);  // the record was tried: nothing happens
    EXPECT_FALSE(second.isLoadResSuccess());
    EXPECT_EQ(&first.getLoadVars(), &second.getLoadVars());
    // Neither a free nor an added count resets this record; it stays finished.
    first.freeRes();
    first.addLoadResRefCount();
    EXPECT_TRUE(first.isLoadResFinish());
}

TEST_F(ArenaResourcesLoadedTest, TheGetterLoadsOnFirstUseAndMarksTheRecord) {
    auto gem = Texture("Assets/Resources/Icons/Gem.png");
    // No `Run` comes before this call, so the getter itself has to do the load and set
    // `loadTried`.
    ASSERT_NE(gem.getResLoaded(), nullptr);
    EXPECT_EQ(gem.getResLoaded()->width(), 4);
    EXPECT_TRUE(gem.getLoadVars().loadTried);
    EXPECT_TRUE(gem.isLoadResSuccess());
    // The first use of a path outside the resources through the getter ends
    // tried and unsuccessful, and a later load keeps that.
    auto outside = Texture("Assets/Arena/Icons/Gem.png");
    // With the load first, the same path ends in success, as in the table of outcomes above; here
    // the getter comes first and fixes the opposite result.
    EXPECT_EQ(outside.getResLoaded(), nullptr);
    Run(outside);
    EXPECT_FALSE(outside.isLoadResSuccess());
    Zestrun::ResourcesLoadedInlineGameObject crate;
    crate.assetPath = "Assets/Resources/Maps/Crate.prefab";
    ASSERT_NE(crate.getResLoaded(), nullptr);
    EXPECT_EQ(crate.getResLoaded()->GetName(), "Crate");
}

TEST_F(ArenaResourcesLoadedTest, ADirectObjectIsReturnedWithoutARecordAndTypesAreChecked) {
    auto* texture = dynamic_cast<engine::Texture2D*>(engine::Resources::Load("Icons/Gem", engine::TypeOf<engine::Texture2D>()));
    // The path names a missing asset, so a texture coming back can only be the direct object set
    // on the next line.
    auto r = Texture("Assets/Resources/Icons/None.png");
    r.setResObjectRef(texture);
    EXPECT_TRUE(r.isLoadResFinish());  // before any load
    EXPECT_EQ(r.getResLoaded(), texture);
    EXPECT_EQ(r.loadVarsDict().count(r.assetPath), 0u);  // no record made
    Zestrun::ResourcesLoadedInlineSprite sprite;
    // A texture is not a sprite, so the setter rejects it when it is assigned instead of leaving
    // the mismatch to a later read.
    EXPECT_THROW(sprite.setResObjectRef(texture), InvalidCastException);
    Zestrun::ResourcesLoadedInlineTexture2DWithUVRect uv;
    EXPECT_EQ(uv.uvRect, engine::Rect(0, 0, 1, 1));
}

TEST_F(ArenaResourcesLoadedTest, TheComponentFormTriesOncePerComponent) {
    engine::GameObject* go = engine::GameObject::Create("Icons");
    auto* a = go->AddComponent<Zestrun::ResourcesLoadedTexture2D>();
    auto* b = go->AddComponent<Zestrun::ResourcesLoadedTexture2D>();
    // Both components get the same path. With inline references, loading one would also finish the
    // other.
    a->assetPath = b->assetPath = "Assets/Resources/Icons/Gem.png";
    EXPECT_FALSE(a->isLoadResFinish());
    Run(*a);
    EXPECT_TRUE(a->isLoadResSuccess());
    EXPECT_FALSE(b->isLoadResFinish());  // a record of its own
    auto* outside = go->AddComponent<Zestrun::ResourcesLoadedTexture2D>();
    outside->assetPath = "Assets/Arena/Gem.png";
    Run(*outside);
    EXPECT_TRUE(outside->isLoadResFinish());
    EXPECT_FALSE(outside->isLoadResSuccess());  // the component form counts it as failed
    EXPECT_EQ(outside->getResLoaded(), nullptr);
    // `b` was never run, so its getter performs the load now, on its own record.
    EXPECT_NE(b->getResLoaded(), nullptr);
    EXPECT_EQ(Logged(), 0);
}

TEST_F(ArenaResourcesLoadedTest, AnAssetCollectionSearchesTheFirstGroupOfANameExactly) {
    Write("resources/Icons/Ruby.json", R"({"assets": [{"type": "Texture2D", "fields": {"m_Width": 1, "m_Height": 1}}]})");
    auto* gem = dynamic_cast<engine::Asset*>(engine::Resources::Load("Icons/Gem", engine::TypeOf<engine::Texture2D>()));
    auto* ruby = dynamic_cast<engine::Asset*>(engine::Resources::Load("Icons/Ruby", engine::TypeOf<engine::Texture2D>()));
    ASSERT_TRUE(gem && ruby);
    auto* collection = engine::GameObject::Create("Collection")->AddComponent<AssetCollection>();
    collection->groups.resize(2);
    // Both groups carry the same name, so finding Ruby would mean that the search went on past the
    // first match.
    collection->groups[0].groupName = collection->groups[1].groupName = "icons";
    collection->groups[0].assets = {gem};
    collection->groups[1].assets = {ruby};
    EXPECT_EQ(collection->searchAsset("icons", "Gem"), gem);
    EXPECT_EQ(collection->searchAsset("icons", "Ruby"), nullptr);  // only the first group is searched
    // Asset and group names are compared with case, unlike the resources prefix of an asset path.
    EXPECT_EQ(collection->searchAsset("icons", "gem"), nullptr);
    EXPECT_EQ(collection->searchAsset("Icons", "Gem"), nullptr);
}

}  // namespace
}  // namespace arena_assets_test
