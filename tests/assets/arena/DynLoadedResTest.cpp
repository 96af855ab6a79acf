/*
 * Checks asset references in their two forms, components on an object and plain values inside
 * other data. References of one class and path share a load record that keeps the asset, the step
 * reached and a count of holders. The tests write small content files, drive loadRes() by hand and
 * then read the record, the typed getters and the log. They cover the choice between resources and
 * bundles, counting and freeing, failed loads, references with nothing to load, the conversion to
 * the wanted kind, scenes, and references authored in JSON.
 */
#include <gtest/gtest.h>

#include <string>

#include "assets/arena/DynLoadedInlineTyped.h"
#include "assets/arena/DynLoadedScene.h"
#include "assets/arena/DynLoadedTyped.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/content/bundle/AssetBundleWriter.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "tests/assets/arena/ArenaAssetsFixture.h"

namespace arena_assets_test {

// A table component holding a plain reference, as the arena's tables do.
class GunTable : public engine::Component {
    BD_REFLECT_OBJECT(GunTable)
public:
    Zestrun::DynLoadedInlineTextAsset gunText;  // the gun's text
};
// The name given here is the key under which authored JSON sets the member, as Guns.json does
// further down; renaming one without the other would leave the path empty.
void GunTable::Reflect(engine::TypeBuilder<GunTable>& type) {
    type.Base<engine::Component>().Field("gunText", &GunTable::gunText);
}

}  // namespace arena_assets_test

// Registration lets content name this component by its full type string,
// "arena_assets_test::GunTable".
BD_REGISTER_TYPE(arena_assets_test::GunTable)

namespace arena_assets_test {
namespace {

using Zestrun::DynLoadedInlineRes;
using Zestrun::DynLoadedRes;
using Zestrun::StoreAssetPathLoader;
using Loader = StoreAssetPathLoader;

// Where the components sit matters to the tests: the root has only an Animation, the skinned
// renderer is on a direct child and the Animator on a grandchild. Lookups on the root therefore
// find the first and miss the other two.
const char* const kRobot = R"({"objects": [{"name": "Robot",
  "components": [{"type": "Animation"}],
  "children": [
    {"name": "Body", "components": [{"type": "SkinnedMeshRenderer"}]},
    {"name": "Gun", "children": [{"name": "Barrel", "components": [{"type": "Animator"}]}]}]}]})";
const char* const kSheet = R"({"assets": [{"type": "Texture2D", "fields": {"m_Width": 8, "m_Height": 8}}]})";

class ArenaReferenceTest : public ArenaAssetsFixture {
protected:
    // The files lie under "resources/" with their own extensions, while references name them as
    // "Assets/Resources/..." and may end in ".prefab". The lookup drops the extension, so
    // "Assets/Resources/Units/Robot.prefab" finds Units/Robot.json.
    void SetUp() override {
        ArenaAssetsFixture::SetUp();
        Write("resources/Texts/Hello.txt", "hi");
        Write("resources/Units/Robot.json", kRobot);
        Write("resources/Icons/Sheet.json", kSheet);
        host = engine::GameObject::Create("Holder");
    }
    // A component-form reference on the holder object.
    template <class R>
    R* Component(const std::string& path, DynLoadedRes::DynLoadMethod method = DynLoadedRes::DynLoadMethod::LOAD_RESOURCES) {
        // Every call adds a further component to the same host, so references made earlier in a
        // test stay valid beside the new one.
        R* r = host->AddComponent<R>();
        r->assetPath = path;
        r->dynLoadMethod = method;
        return r;
    }
    template <class R>
    static R Inline(const std::string& path, const std::string& name = "") {
        R r;
        r.assetPath = path;
        r.assetName = name;
        return r;
    }
    // Runs a load to its end; the number of waits it made.
    static int Load(Zestrun::IStoreAssetPath& r) {
        // The routine is stepped by hand, not started on a component, so plain references can be
        // loaded the same way. A load that ends in its first step gives 0 waits.
        engine::Routine routine = r.loadRes();
        int waits = 0;
        // The cap ends the loop for a load that never finishes, so the test fails on its checks
        // and does not hang.
        while (routine.MoveNext() && waits < 100) {
            ++waits;
            Frame();
        }
        return waits;
    }

    engine::GameObject* host = nullptr;  // carries the component-form references
};

TEST(ArenaReferencePaths, ResourcesPathAndBundleAssetName) {
    struct Case {
        const char* path;
        const char* resources;
        const char* bundleName;
    };
    // Traced for the first row: cutting "Assets/Resources/" leaves "UI/gem.png", cutting at the
    // last "." leaves "UI/gem", and the part after the last "/" is "gem".
    const Case cases[] = {
        {"Assets/Resources/UI/gem.png", "UI/gem", "gem"},
        {"Assets/Resources/pack.2/model", "pack.2/model", "model"},  // the only "." stands before the last "/"
        {"assets/resources/x.txt", "x", "x"},                       // the prefix is cut ignoring case
        {"a.b.c", "a.b", "a.b"},                                    // no "/": cut at the last "."
        {"Assets/Arena/Maps/city.txt", "Assets/Arena/Maps/city", "city"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Zestrun::DynLoadedInlineTextAsset r;
        r.assetPath = c.path;
        EXPECT_EQ(r.resourcesLoadPath(), c.resources);
        EXPECT_EQ(r.assetNameInAssetBundle(), c.bundleName);
    }
}

// The two forms choose differently. With bundle mode off, the exact-case prefix sends both to
// resources, even against the configured method; otherwise the component keeps its configured
// method and the plain form takes bundles. With bundle mode on, the component again follows its
// configuration and the plain form takes bundles whatever its path.
TEST_F(ArenaReferenceTest, TheSourceFollowsBundleModeThePathAndTheConfiguredMethod) {
    using CM = DynLoadedRes::DynLoadMethod;
    using IM = DynLoadedInlineRes::DynLoadMethod;
    // The configured method is given to the component form alone; "component" and "plain" are the
    // answers expected from each form.
    struct Case {
        bool bundleMode;
        const char* path;
        CM configured;
        CM component;
        IM plain;
    };
    const Case cases[] = {
        {false, "Assets/Resources/a.txt", CM::LOAD_ASSET_BUNDLE, CM::LOAD_RESOURCES, IM::LOAD_RESOURCES},
        {false, "assets/resources/a.txt", CM::LOAD_RESOURCES, CM::LOAD_RESOURCES, IM::LOAD_ASSET_BUNDLE},
        {false, "Assets/Arena/a.txt", CM::LOAD_ASSET_BUNDLE, CM::LOAD_ASSET_BUNDLE, IM::LOAD_ASSET_BUNDLE},
        {true, "Assets/Resources/a.txt", CM::LOAD_RESOURCES, CM::LOAD_RESOURCES, IM::LOAD_ASSET_BUNDLE},
        {true, "Assets/Resources/a.txt", CM::LOAD_ASSET_BUNDLE, CM::LOAD_ASSET_BUNDLE, IM::LOAD_ASSET_BUNDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.bundleMode ? " mode on" : " mode off"));
        Zestrun::GameConfig::EnableAssetBundleMode = c.bundleMode;
        auto* component = Component<Zestrun::DynLoadedTextAsset>(c.path, c.configured);
        EXPECT_EQ(component->actualDynLoadMethod(), c.component);
        EXPECT_EQ(Inline<Zestrun::DynLoadedInlineTextAsset>(c.path).actualDynLoadMethod(), c.plain);
    }
}

// Two references of one class and path share one record: the first load
// loads, the second counts; the last free clears and a later load loads again.
TEST_F(ArenaReferenceTest, TheResourcesRoadLoadsOnceAndCountsEveryHolder) {
    auto a = Inline<Zestrun::DynLoadedInlineTextAsset>("Assets/Resources/Texts/Hello.txt");
    auto b = a;
    // Resources loads complete within the first step, so neither holder waits a frame.
    EXPECT_EQ(Load(a), 0);
    EXPECT_EQ(Load(b), 0);
    // This is a reference into the shared record and is read again after the last free, so the
    // record has to stay in place when its count reaches zero.
    Loader::LoadVars& vars = a.getLoadVars();
    EXPECT_EQ(vars.loadRefCount, 2);
    EXPECT_EQ(vars.loadResStep, Loader::SUCCESS_DYNAMIC);
    EXPECT_EQ(a.loadResStepDebug, Loader::SUCCESS_DYNAMIC);
    ASSERT_NE(b.getResLoaded(), nullptr);
    EXPECT_EQ(b.getResLoaded()->bytes(), "hi");
    EXPECT_EQ(a.getResLoaded(), b.getResLoaded());
    EXPECT_FALSE(a.isLoadResInProgress());

    // The count goes from 2 to 1, so the asset stays for the other holder. The second free brings
    // it to 0, and that one resets the step and drops the asset.
    a.freeRes();
    EXPECT_NE(b.getResLoaded(), nullptr);
    b.freeRes();
    EXPECT_EQ(vars.loadResStep, Loader::INIT_STEP);
    EXPECT_EQ(b.getResLoaded(), nullptr);
    EXPECT_EQ(Load(a), 0);
    EXPECT_NE(a.getResLoaded(), nullptr);
    EXPECT_EQ(Logged(), 0);
}

TEST_F(ArenaReferenceTest, ALoadedRecordHoldsItsAssetAgainstUnloadingUnusedAssets) {
    auto ref = Inline<Zestrun::DynLoadedInlineTexture2D>("Assets/Resources/Icons/Sheet.json");
    Load(ref);
    // This handle only observes: it does not keep the texture alive, as the last check shows, so
    // the first unload is survived through the record alone.
    engine::Ref<engine::Texture2D> texture = ref.getResLoaded();
    ASSERT_TRUE(texture.Get());
    engine::Resources::UnloadUnusedAssets();
    Frame();
    EXPECT_TRUE(texture.Get());  // held by the record
    ref.freeRes();
    engine::Resources::UnloadUnusedAssets();
    Frame();
    EXPECT_FALSE(texture.Get());
}

TEST_F(ArenaReferenceTest, AFailedResourcesLoadCountsAndIsNotRetried) {
    auto ref = Inline<Zestrun::DynLoadedInlineTextAsset>("Assets/Resources/Texts/Later.txt");
    // The error flag is shared by all loads, so it is cleared before each one to show which load
    // raised it.
    Loader::loadResErrorFlag() = false;
    Load(ref);
    EXPECT_EQ(ref.getLoadVars().loadResStep, Loader::FAIL_STEP);
    EXPECT_EQ(ref.loadResStepDebug, Loader::FAIL_STEP);
    EXPECT_TRUE(Loader::loadResErrorFlag());
    // The file now exists, so a retry would succeed. The second load must still report failure,
    // which shows that the record's failed step is final.
    Write("resources/Texts/Later.txt", "now here");
    Loader::loadResErrorFlag() = false;
    Load(ref);
    // A failed load is counted like a good one, so every load can be paired with a free whatever
    // its outcome.
    EXPECT_EQ(ref.getLoadVars().loadRefCount, 2);
    EXPECT_FALSE(ref.isLoadResSuccess());
    EXPECT_FALSE(Loader::loadResErrorFlag());  // not flagged again
    EXPECT_EQ(ref.getResLoaded(), nullptr);
    // Two frees match the two counted loads. A successful record would return to INIT_STEP here,
    // while a failed one stays failed and keeps later loads from trying again.
    ref.freeRes();
    ref.freeRes();
    EXPECT_EQ(ref.getLoadVars().loadResStep, Loader::FAIL_STEP);
}

// More frees than loads on the resources road: both forms refuse the extra
// free with an error, so the count never goes below zero.
TEST_F(ArenaReferenceTest, AnExtraFreeOnTheResourcesRoadIsRefusedInBothForms) {
    // Both references have the same path but different classes, so they use separate records and
    // the first round leaves no count behind for the second.
    auto* component = Component<Zestrun::DynLoadedTextAsset>("Assets/Resources/Texts/Hello.txt");
    auto plain = Inline<Zestrun::DynLoadedInlineTextAsset>("Assets/Resources/Texts/Hello.txt");
    // The casts give the braced list one element type; without them the two pointer types could
    // not be deduced together.
    for (Zestrun::IAssetBundleLoadable* r : {static_cast<Zestrun::IAssetBundleLoadable*>(component),
                                              static_cast<Zestrun::IAssetBundleLoadable*>(&plain)}) {
        SCOPED_TRACE(r == component ? "component form" : "plain form");
        Load(*r);
        r->freeRes();
        // The count is already 0 after the first free, so this one is the extra: it logs one error
        // and leaves the count at 0.
        r->freeRes();
        Loader::LoadVars& vars = Loader::getLoadVars(*r);
        EXPECT_EQ(vars.loadRefCount, 0);
        EXPECT_EQ(Errors("Assets/Resources/Texts/Hello.txt"), 1);
        Load(*r);  // a later holder loads normally
        EXPECT_EQ(vars.loadRefCount, 1);
        EXPECT_TRUE(r->isLoadResSuccess());
        r->freeRes();
        // The log is emptied so that the second round finds exactly its own error and not the sum
        // of both.
        m_Log->Clear();
    }
}

// With bundle mode off, a plain reference whose path is not under the
// exact-case prefix goes to the bundle road, which has no bundle manager:
// it fails cleanly; a component form configured for resources loads.
TEST_F(ArenaReferenceTest, ALowerCasePathFailsOnTheBundleRoadWithoutThrowing) {
    auto plain = Inline<Zestrun::DynLoadedInlineTextAsset>("assets/resources/Texts/Hello.txt");
    EXPECT_NO_THROW(Load(plain));
    // The failure ends in the record's step and a single logged error, so callers learn of it by
    // asking the reference, not by catching.
    EXPECT_EQ(plain.getLoadVars().loadResStep, Loader::FAIL_STEP);
    EXPECT_EQ(Errors("assets/resources/Texts/Hello.txt"), 1);
    auto* component = Component<Zestrun::DynLoadedTextAsset>("assets/resources/Texts/Hello.txt");
    Load(*component);
    ASSERT_NE(component->getResLoaded(), nullptr);
    EXPECT_EQ(component->getResLoaded()->bytes(), "hi");
}

TEST_F(ArenaReferenceTest, RestoredAndNullReferencesSucceedAtOnceAndCountNothing) {
    engine::Object* text = engine::Resources::Load("Texts/Hello", engine::TypeOf<engine::TextAsset>());
    // No file exists at this path. Success therefore shows that an asset already set in resRef is
    // used as it is, without consulting the path.
    auto restored = Inline<Zestrun::DynLoadedInlineTextAsset>("Assets/Resources/Texts/Missing.txt");
    restored.resRef = dynamic_cast<engine::TextAsset*>(text);
    auto empty = Inline<Zestrun::DynLoadedInlineTextAsset>("");
    auto* component = Component<Zestrun::DynLoadedAnimation>("");
    for (Zestrun::IAssetBundleLoadable* r : {static_cast<Zestrun::IAssetBundleLoadable*>(&restored),
                                              static_cast<Zestrun::IAssetBundleLoadable*>(&empty),
                                              static_cast<Zestrun::IAssetBundleLoadable*>(component)}) {
        EXPECT_EQ(Load(*r), 0);
        EXPECT_TRUE(r->isLoadResSuccess());
        EXPECT_TRUE(r->isLoadResFinish());
        EXPECT_FALSE(r->isLoadResInProgress());
        // One added count and two frees would be refused as unbalanced on a counted reference.
        // Here they pass without an error, since a reference without a load has no record to
        // unbalance.
        r->addLoadResRefCount();
        r->freeRes();
        r->freeRes();
        Loader::LoadVars* vars = nullptr;
        EXPECT_FALSE(Loader::tryGetLoadVars(*r, vars));  // nothing counted
    }
    EXPECT_TRUE(restored.isRestoredResRef());
    EXPECT_TRUE(empty.isNullResRef());
    // The getter hands out the restored asset itself, although no record exists for it.
    EXPECT_EQ(restored.getResLoaded(), text);
    EXPECT_EQ(empty.getResLoaded(), nullptr);
    EXPECT_EQ(component->getAnimationLoaded(), nullptr);
    EXPECT_EQ(Logged(), 0);
}

// Three classes point at one template, and each takes its own kind from the template's root once
// the object is loaded.
TEST_F(ArenaReferenceTest, ComponentReferencesTakeTheirKindFromALoadedTemplate) {
    auto* animation = Component<Zestrun::DynLoadedAnimation>("Assets/Resources/Units/Robot.prefab");
    auto* transform = Component<Zestrun::DynLoadedTransform>("Assets/Resources/Units/Robot.prefab");
    auto* skinned = Component<Zestrun::DynLoadedSkinnedMeshRenderer>("Assets/Resources/Units/Robot.prefab");
    for (DynLoadedRes* r : {static_cast<DynLoadedRes*>(animation), static_cast<DynLoadedRes*>(transform),
                            static_cast<DynLoadedRes*>(skinned)})
        Load(*r);
    // Loading the same path directly gives the very object the references took from, which makes
    // the pointer comparisons below meaningful.
    engine::GameObject* robot = engine::Resources::Load("Units/Robot");
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(animation->getResLoaded(), robot->GetComponent<engine::Animation>());
    EXPECT_EQ(transform->getTransformLoaded(), robot->transform());
    // The root has no skinned renderer: the load succeeds and gives none.
    EXPECT_TRUE(skinned->isLoadResSuccess());
    // The child "Body" does carry such a renderer, so a null here also shows that children are not
    // searched for it.
    EXPECT_EQ(skinned->getSkinnedMeshRendererLoaded(), nullptr);
    // Three classes, three records.
    EXPECT_EQ(Loader::loadVarsDict().size(), 3u);
}

// setResLoaded stores an object in the record after turning it into the reference's kind, and
// returns false if that cannot be done. With true as second argument it looks for a child named by
// assetName; with false it works on the object itself.
TEST_F(ArenaReferenceTest, TakeInRulesOfTheTypedReferences) {
    engine::GameObject* robot = engine::Resources::Load("Units/Robot");
    engine::Object* texture = engine::Resources::Load("Icons/Sheet", engine::TypeOf<engine::Texture2D>());
    ASSERT_TRUE(robot && texture);
    auto* animation = Component<Zestrun::DynLoadedAnimation>("Assets/Resources/Units/Robot.prefab");
    // Another component of the object: the wanted one is looked up there.
    EXPECT_TRUE(animation->setResLoaded(robot->transform(), false));
    EXPECT_EQ(animation->getLoadVars().resLoaded.Get(), robot->GetComponent<engine::Animation>());
    // An asset is no component.
    EXPECT_FALSE(animation->setResLoaded(texture, false));
    auto* text = Component<Zestrun::DynLoadedTextAsset>("Assets/Resources/Texts/Hello.txt");
    EXPECT_FALSE(text->setResLoaded(texture, false));
    auto object = Inline<Zestrun::DynLoadedInlineGameObject>("Assets/Resources/Units/Robot.prefab");
    // A component is accepted for an object reference and leads back to the object that owns it.
    EXPECT_TRUE(object.setResLoaded(robot->GetComponent<engine::Animation>(), false));
    EXPECT_EQ(object.getLoadVars().resLoaded.Get(), robot);
    EXPECT_FALSE(object.setResLoaded(texture, false));
    // The child search: the first direct child of the wanted name; never a grandchild.
    auto body = Inline<Zestrun::DynLoadedInlineGameObject>("Assets/Resources/Units/Robot.prefab", "Gun");
    // "Gun" is a direct child of the robot and is found; "Barrel" lies below "Gun" and is refused
    // further down.
    EXPECT_TRUE(body.setResLoaded(robot, true));
    EXPECT_EQ(body.getLoadVars().resLoaded.Get()->GetName(), "Gun");
    auto barrel = Inline<Zestrun::DynLoadedInlineGameObject>("Assets/Resources/Units/Robot.prefab", "Barrel");
    EXPECT_FALSE(barrel.setResLoaded(robot, true));
    Zestrun::DynLoadedInlineTexture2DWithUVRect uv;
    // The default rectangle spans the whole texture, so an unset one crops nothing.
    EXPECT_EQ(uv.uvRect, engine::Rect(0, 0, 1, 1));
}

// Bundle-road takes, from a container built here: by file name and kind,
// sub-assets, the child search and scene paths.
TEST_F(ArenaReferenceTest, TakesFromALoadedBundle) {
    // Each file is added with the names and kinds of the assets inside it. Sheet.json lists two
    // textures, which is what lets a reference pick "Small" out of it by assetName.
    engine::AssetBundleWriter w("arena/units");
    w.AddFile("Assets/Arena/Units/Robot.prefab", engine::BundlePayloadKind::Document, {{"Robot", "GameObject"}},
              Bytes(kRobot));
    w.AddFile("Assets/Arena/Art/Sheet.json", engine::BundlePayloadKind::Document,
              {{"Sheet", "Texture2D"}, {"Small", "Texture2D"}},
              Bytes(R"({"assets": [{"type": "Texture2D", "fields": {"m_Width": 1, "m_Height": 1}}, {"type": "Texture2D", "name": "Small", "fields": {"m_Width": 1, "m_Height": 1}}]})"));
    w.AddScene("Assets/Arena/Scenes/City.json", Bytes(R"({"objects": [{"name": "Street"}]})"));
    // The container is written to bytes and read back, so the takes below run against a real
    // loaded bundle with no bundle manager involved.
    engine::AssetBundle* bundle = engine::AssetBundle::LoadFromMemory(w.Write());
    ASSERT_NE(bundle, nullptr);

    auto robot = Inline<Zestrun::DynLoadedInlineGameObject>("Assets/Arena/Units/Robot.prefab");
    EXPECT_TRUE(robot.setResLoadedFromAssetBundle(bundle, "arena/units"));
    ASSERT_NE(robot.getLoadVars().resLoaded.Get(), nullptr);
    EXPECT_EQ(robot.getLoadVars().resLoaded.Get()->GetName(), "Robot");
    auto small = Inline<Zestrun::DynLoadedInlineTexture2D>("Assets/Arena/Art/Sheet.json", "Small");
    EXPECT_TRUE(small.setResLoadedFromAssetBundle(bundle, "arena/units"));  // a sub-asset
    EXPECT_EQ(small.getLoadVars().resLoaded.Get()->GetName(), "Small");
    // No asset of this name is listed in the file, so the take itself fails.
    auto missing = Inline<Zestrun::DynLoadedInlineTexture2D>("Assets/Arena/Art/Sheet.json", "Large");
    EXPECT_FALSE(missing.setResLoadedFromAssetBundle(bundle, "arena/units"));
    auto* animator = Component<Zestrun::DynLoadedAnimator>("Assets/Arena/Units/Robot.prefab");
    // The template is found, so the take succeeds even though the wanted component is absent.
    // Callers must check the asset for null as well as the result.
    EXPECT_TRUE(animator->setResLoadedFromAssetBundle(bundle, "arena/units"));
    EXPECT_EQ(animator->getLoadVars().resLoaded.Get(), nullptr);  // the root has none; grandchildren are not searched

    auto* scene = Component<Zestrun::DynLoadedScene>("Assets/Arena/Scenes/City.json");
    // For a scene, success means that its path is in the bundle; there is no object to hand out,
    // so the getter stays null.
    EXPECT_TRUE(scene->setResLoadedFromAssetBundle(bundle, "arena/units"));
    EXPECT_EQ(scene->getObjectLoaded(), nullptr);
    // Scene paths are compared with case: "city.json" does not match the stored "City.json".
    auto wrongCase = Inline<Zestrun::DynLoadedInlineScene>("Assets/Arena/Scenes/city.json");
    EXPECT_FALSE(wrongCase.setResLoadedFromAssetBundle(bundle, "arena/units"));

    bool asyncResult = false;
    int finishes = 0;
    // The callback writes to the two locals above by reference, so they must outlive the routine.
    // Counting its calls shows that the result is reported exactly once.
    engine::Routine async = small.setResLoadedFromAssetBundleAsync(bundle, "arena/units", [&](bool ok) {
        asyncResult = ok;
        ++finishes;
    });
    while (async.MoveNext()) Frame();
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(asyncResult);
}

TEST_F(ArenaReferenceTest, ASceneReferenceOpensItsSceneByNameWhateverItsState) {
    Write("scenes/Arena.json", R"({"objects": [{"name": "Ground"}]})");
    auto* scene = Component<Zestrun::DynLoadedScene>("Assets/Arena/Scenes/Arena.unity");
    // Opening the scene replaces the current one and would destroy the host with it, yet the
    // reference on it is still read at the end.
    engine::GameObject::DontDestroyOnLoad(host);
    // The scene is opened by this name, and loadRes() is not called first.
    scene->assetName = "Arena";
    scene->LoadScene();
    Frame();
    EXPECT_NE(engine::GameObject::Find("Ground"), nullptr);
    // Opening the scene leaves the load state alone: nothing was loaded through the reference.
    EXPECT_FALSE(scene->isLoadResSuccess());
}

// The fields come from JSON through reflection, with the method given by its enumerator name. The
// text is set to load from a bundle but its path has the resources prefix, so with bundle mode off
// it still comes from resources.
TEST_F(ArenaReferenceTest, AuthoredReferencesLoadFromContent) {
    Write("scenes/Hangar.json", R"({"objects": [{"name": "Hangar", "components": [
      {"type": "Zestrun::DynLoadedAnimation", "fields": {"assetPath": "Assets/Resources/Units/Robot.prefab"}},
      {"type": "Zestrun::DynLoadedTextAsset", "fields": {"assetPath": "Assets/Resources/Texts/Hello.txt",
                                                         "dynLoadMethod": "LOAD_ASSET_BUNDLE"}}]}]})");
    engine::SceneManager::LoadScene("Hangar");
    Frame();
    engine::GameObject* hangar = engine::GameObject::Find("Hangar");
    ASSERT_NE(hangar, nullptr);
    auto* animation = hangar->GetComponent<Zestrun::DynLoadedAnimation>();
    auto* text = hangar->GetComponent<Zestrun::DynLoadedTextAsset>();
    ASSERT_TRUE(animation && text);
    Load(*animation);
    Load(*text);
    EXPECT_NE(animation->getAnimationLoaded(), nullptr);
    ASSERT_NE(text->getResLoaded(), nullptr);
    EXPECT_EQ(text->getResLoaded()->bytes(), "hi");

    // A plain reference authored inside a table component, and its copy.
    Write("resources/Tables/Guns.json", R"({"objects": [{"name": "Guns", "components": [
      {"type": "arena_assets_test::GunTable", "fields": {"gunText": {"assetPath": "Assets/Resources/Texts/Hello.txt"}}}]}]})");
    engine::GameObject* guns = engine::Resources::Load("Tables/Guns");
    ASSERT_NE(guns, nullptr);
    // Instantiating the component gives back the matching component of the copy, with the nested
    // reference's path copied along.
    auto* copy = engine::Instantiate(guns->GetComponent<GunTable>());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gunText.assetPath, "Assets/Resources/Texts/Hello.txt");
    // Only the copy's reference is loaded. The template's reference then answers with the same
    // asset, because both have one class and path.
    Load(copy->gunText);
    ASSERT_NE(copy->gunText.getResLoaded(), nullptr);
    EXPECT_EQ(copy->gunText.getResLoaded(), guns->GetComponent<GunTable>()->gunText.getResLoaded());  // one record
}

}  // namespace
}  // namespace arena_assets_test
