/*
 * Exercises resource references that load once and count no holders. The inline form is a plain
 * value whose record belongs to its asset path, so references of one path share an outcome, while
 * the component form has a record of its own. A load starts through loadRes or through the first
 * call of the getter; either marks the record as tried, and later loads keep that outcome without
 * logging again. A directly set object answers in place of the record.
 */
#include <gtest/gtest.h>

#include "assets/campaign/ResourcesLoadedInlineGameObject.h"
#include "assets/campaign/ResourcesLoadedInlineSprite.h"
#include "assets/campaign/ResourcesLoadedInlineTexture2DWithUVRect.h"
#include "assets/campaign/ResourcesLoadedTexture2D.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "tests/assets/AssetsFixture.h"

namespace assets_test {
namespace {

// One resource holds two assets: a texture, and a sprite that names this same resource as its
// texture. Loading by kind picks between them, so one path serves both sorts of reference.
const char* const kIcon = R"({"assets": [{"type": "Texture2D", "fields": {"m_Width": 32, "m_Height": 32}},
    {"type": "Sprite", "name": "Small", "fields": {"m_Texture": {"resource": "Icons/Sword"}}}]})";

// Taking the interface lets the inline and the component references go through the same check.
void LoadOnce(IStoreAssetPath& ref) {
    engine::Routine r = ref.loadRes();
    EXPECT_FALSE(r.MoveNext());  // ends in its first step
}

class ResourcesLoadedTest : public AssetsFixture {};

TEST_F(ResourcesLoadedTest, ReferencesOfOnePathShareOneRecordAndCountNothing) {
    Write("resources/Icons/Sword.json", kIcon);
    ResourcesLoadedInlineTexture2D a, b;
    a.assetPath = b.assetPath = "Assets/Resources/Icons/Sword.png";
    EXPECT_FALSE(a.isLoadResFinish());
    LoadOnce(a);
    EXPECT_TRUE(a.isLoadResSuccess());
    EXPECT_TRUE(b.isLoadResFinish());  // the record is the path's
    EXPECT_TRUE(b.isLoadResSuccess());
    EXPECT_EQ(a.getLoadVars(), b.getLoadVars());
    // Freeing leaves the shared record alone; if it unloaded, one reference would take the object
    // away from the others of its path.
    a.freeRes();
    a.addLoadResRefCount();
    EXPECT_TRUE(a.isLoadResSuccess());
    EXPECT_FALSE(a.isLoadResInProgress());
    ASSERT_NE(b.getResLoaded(), nullptr);
    EXPECT_EQ(b.getResLoaded()->width(), 32);
    // A sprite reference of the same path shares the record and loads its kind.
    ResourcesLoadedInlineSprite sprite;
    sprite.assetPath = "Assets/Resources/Icons/Sword.png";
    // The path was already tried by the texture reference, so the sprite counts as finished
    // without a load of its own.
    EXPECT_TRUE(sprite.isLoadResFinish());
    ASSERT_NE(sprite.getResLoaded(), nullptr);
    EXPECT_EQ(sprite.getResLoaded()->GetName(), "Small");
}

// Success does not promise an object here: an empty path and a path outside Assets/Resources both
// end as successful with a null object, and only a missing resource counts as failed.
TEST_F(ResourcesLoadedTest, EmptyOutsideAndMissingPathsEachReportOnce) {
    struct Case {
        const char* assetPath;
        bool success;          // isLoadResSuccess after loadRes
        engine::LogLevel level;
        const char* message;   // logged once, by the first load only ("" for nothing)
    };
    const Case cases[] = {
        {"", true, engine::LogLevel::Warning, ""},
        {"Assets/Art/Icons/Sword.png", true, engine::LogLevel::Warning,
         "Resoures.Load Assets/Art/Icons/Sword.png failed, bad resourcesLoadPath"},
        {"Assets/Resources/Icons/Gone.png", false, engine::LogLevel::Error,
         "Resoures.Load Icons/Gone failed, resource not found"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        // The twin has the same path and so the same record; its load must add no second message.
        ResourcesLoadedInlineTexture2D ref, twin;
        ref.assetPath = twin.assetPath = c.assetPath;
        LoadOnce(ref);
        LoadOnce(twin);
        EXPECT_EQ(ref.isLoadResSuccess(), c.success) << c.assetPath;
        EXPECT_TRUE(ref.isLoadResFinish()) << c.assetPath;
        EXPECT_EQ(ref.getResLoaded(), nullptr) << c.assetPath;
        if (*c.message)
            EXPECT_EQ(log.Count(c.level, c.message), 1) << c.assetPath;
        // The total also catches stray messages, and for the empty path it is the check that
        // nothing was logged.
        EXPECT_EQ(log.Entries().size(), *c.message ? 1u : 0u) << c.assetPath;
    }
}

// The getter logs nothing, and it leaves an outside path unsuccessful where loadRes would call it
// a success with a warning. Whichever comes first decides, since a later loadRes keeps the
// recorded outcome.
TEST_F(ResourcesLoadedTest, TheGetterAsFirstUseRecordsItsOutcomeSilently) {
    Write("resources/Icons/Sword.json", kIcon);
    engine::LogCapture log;
    ResourcesLoadedInlineTexture2D outside;
    outside.assetPath = "Assets/Art/Sword.png";
    EXPECT_EQ(outside.getResLoaded(), nullptr);
    EXPECT_TRUE(outside.getLoadVars()->loadTried);
    EXPECT_FALSE(outside.isLoadResSuccess());
    LoadOnce(outside);  // keeps the outcome, says nothing
    EXPECT_FALSE(outside.isLoadResSuccess());

    ResourcesLoadedInlineTexture2D present;
    present.assetPath = "Assets/Resources/Icons/Sword.png";
    EXPECT_NE(present.getResLoaded(), nullptr);
    EXPECT_TRUE(present.getLoadVars()->loadTried);
    EXPECT_TRUE(present.isLoadResSuccess());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ResourcesLoadedTest, ADirectObjectAnswersWithoutTheRecord) {
    Write("resources/Icons/Sword.json", kIcon);
    ResourcesLoadedInlineTexture2DWithUVRect ref;
    EXPECT_EQ(ref.uvRect, engine::Rect(0, 0, 1, 1));
    ref.assetPath = "Assets/Resources/Icons/Sword.png";
    auto* direct = engine::Resources::Load<engine::Texture2D>("Icons/Sword");
    ref.setResObjectRef(direct);
    EXPECT_TRUE(ref.isLoadResFinish());  // before any load
    EXPECT_EQ(ref.getResLoaded(), direct);
    // The answers above came from the direct object, so the path's record is still untried.
    EXPECT_FALSE(ref.getLoadVars()->loadTried);
    EXPECT_THROW(ref.setResObjectRef(engine::GameObject::Create("NotATexture")), InvalidCastException);
    // The refused object did not replace the earlier one.
    EXPECT_EQ(ref.resObjectRef(), direct);
}

TEST_F(ResourcesLoadedTest, TemplateReferencesLoadTheTemplate) {
    Write("resources/Map/Tree.json", R"({"objects": [{"name": "Tree"}]})");
    ResourcesLoadedInlineGameObject tree;
    tree.assetPath = "Assets/Resources/Map/Tree.prefab";
    LoadOnce(tree);
    EXPECT_TRUE(tree.isLoadResSuccess());
    ASSERT_NE(tree.getResLoaded(), nullptr);
    EXPECT_EQ(tree.getResLoaded()->GetName(), "Tree");
}

// Two things differ from the inline form: the load of a does not finish b although their paths are
// equal, and an empty or outside path is a logged error without success.
TEST_F(ResourcesLoadedTest, TheComponentFormKeepsItsOwnRecordAndCallsBadPathsErrors) {
    Write("resources/Icons/Sword.json", kIcon);
    auto* a = engine::GameObject::Create("A")->AddComponent<ResourcesLoadedTexture2D>();
    auto* b = engine::GameObject::Create("B")->AddComponent<ResourcesLoadedTexture2D>();
    a->assetPath = b->assetPath = "Assets/Resources/Icons/Sword.png";
    LoadOnce(*a);
    EXPECT_TRUE(a->isLoadResSuccess());
    EXPECT_FALSE(b->isLoadResFinish());  // its own record
    ASSERT_NE(a->getResLoaded(), nullptr);

    struct Case {
        const char* assetPath;
        const char* message;
    };
    const Case cases[] = {
        {"Assets/Art/Sword.png", "Resoures.Load Assets/Art/Sword.png failed, bad resourcesLoadPath"},
        {"", "Resoures.Load  failed, bad resourcesLoadPath"},
        {"Assets/Resources/Icons/Gone.png", "Resoures.Load Icons/Gone failed, resource not found"},
    };
    for (const Case& c : cases) {
        auto* ref = engine::GameObject::Create("R")->AddComponent<ResourcesLoadedTexture2D>();
        ref->assetPath = c.assetPath;
        ref->resRef = engine::Resources::Load<engine::Texture2D>("Icons/Sword");  // plays no part in loadRes
        engine::LogCapture log;
        LoadOnce(*ref);
        EXPECT_FALSE(ref->isLoadResSuccess()) << c.assetPath;
        EXPECT_TRUE(ref->isLoadResFinish()) << c.assetPath;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.message), 1) << c.assetPath;
    }
}

}  // namespace
}  // namespace assets_test
