/*
 * Opens, loads from and closes asset bundles whose bytes are composed in memory by
 * AssetBundleWriter. A test passes those bytes to AssetBundle::LoadFromMemory, asks the bundle for
 * objects, which are built from the file's JSON or raw bytes, and then watches their lifetime
 * through Ref handles and the Resources counters. Scene loads, background requests and the freeing
 * of unused assets finish in a later step, so the tests call Frame before looking at the outcome.
 * The unload-during-load test also goes through static state in UnloadingPart, which has to be
 * armed before the load and cleared after it.
 */
#include <gtest/gtest.h>

#include "tests/engine/content/ContentFixture.h"
#include "engine/content/Resources.h"
#include "engine/content/assets/Sprite.h"
#include "engine/content/assets/TextAsset.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/content/bundle/AssetBundleWriter.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"

namespace content_test {

// Unloads the armed bundle from its constructor, as user code run while a
// bundle builds its file might.
class UnloadingPart : public engine::Component {
    BD_REFLECT_OBJECT(UnloadingPart)
    struct Arm {
        // A Ref turns null when its object is freed, so a leftover arm whose bundle is gone does
        // nothing.
        engine::Ref<engine::Object> bundle;  // the bundle to unload
        bool all = false;                    // Unload(true)
    };
    // The component is built from a JSON document, which leaves the test no way to pass
    // constructor arguments; this static carries them instead. It starts with no bundle, so an
    // unarmed part is harmless to build.
    static Arm& Armed() {
        static Arm arm;
        return arm;
    }
    UnloadingPart() {
        // The cast is unchecked: whatever is armed must be an AssetBundle. Unload runs here while
        // LoadAsset of the same bundle is still on the call stack.
        if (auto* b = static_cast<engine::AssetBundle*>(Armed().bundle.Get())) b->Unload(Armed().all);
    }
};
// Just the base is declared, so documents name this component without any fields of its own.
void UnloadingPart::Reflect(engine::TypeBuilder<UnloadingPart>& type) { type.Base<engine::Component>(); }
BD_REGISTER_TYPE(content_test::UnloadingPart)

namespace {

using engine::AssetBundle;
using engine::AssetBundleWriter;
using engine::BundlePayloadKind;
using engine::GameObject;
using engine::Sprite;
using engine::TextAsset;
using engine::Texture2D;
using engine::TypeOf;
using engine::Resources;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
// Advances the application by one step of a sixtieth of a second, in which queued loads and frees
// are carried out.
void Frame() { engine::Application::StepFrame(1.0 / 60.0); }

// Eye refers to its texture by the project path of this very file, so the sheet has to be stored
// under Assets/Bundled/Art/Skin.json for the reference to resolve.
const char* const kSheet = R"({"assets": [
  {"type": "Texture2D", "name": "Skin", "fields": {"m_Width": 16, "m_Height": 16}},
  {"type": "Sprite", "name": "Eye", "fields": {"m_Texture": {"asset": "Assets/Bundled/Art/Skin.json"}}}]})";

// prefab/common: a texture sheet. prefab/units: a unit template whose probe
// refers to the common sheet, a text, and a scene.
std::vector<uint8_t> CommonBundle(const std::string& name = "prefab/common") {
    AssetBundleWriter w(name);
    // The directory entries repeat the names and types of the document's assets in the same order;
    // a load whose document disagrees with them is refused.
    w.AddFile("Assets/Bundled/Art/Skin.json", BundlePayloadKind::Document, {{"Skin", "Texture2D"}, {"Eye", "Sprite"}},
              Bytes(kSheet));
    // The index counts AddFile calls from 0, so the file must be added before it is named as the
    // main one.
    w.SetMainFile(0);
    return w.Write();
}

// Robot.json and Robot.txt share the file name "Robot" on purpose, so a lookup by name has to use
// the requested type to choose. The scene's object is called FromBundle to tell it from a folder
// scene of the same name.
std::vector<uint8_t> UnitsBundle() {
    AssetBundleWriter w("prefab/units");
    w.AddFile("Assets/Resources/Units/Robot.json", BundlePayloadKind::Document, {{"Robot", "GameObject"}},
              Bytes(R"({"objects": [{"name": "Robot", "components": [{"type": "Probe", "fields": {"m_I32": 7}}]}]})"));
    w.AddFile("Assets/Bundled/Texts/Robot.txt", BundlePayloadKind::RawBytes, {{"Robot", "TextAsset"}}, Bytes("beep"));
    w.AddScene("Assets/Bundled/Scenes/Demo.json", Bytes(R"({"objects": [{"name": "FromBundle"}]})"));
    w.SetMainFile(0);
    return w.Write();
}

TEST_F(ContentFixture, ABundleServesItsFilesByNameAndKind) {
    AssetBundle* units = AssetBundle::LoadFromMemory(UnitsBundle());
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->name(), "prefab/units");
    auto* robot = dynamic_cast<GameObject*>(units->mainAsset());
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(robot->GetName(), "Robot");
    EXPECT_EQ(GameObject::Find("Robot"), nullptr);  // a dormant template
    // By file name or project path; the kind picks between files of one name.
    EXPECT_EQ(units->LoadAsset("Robot", TypeOf<GameObject>()), robot);
    EXPECT_EQ(units->LoadAsset("Assets/Resources/Units/Robot.json", TypeOf<GameObject>()), robot);
    EXPECT_EQ(units->LoadAsset<Probe>("Robot")->m_I32, 7);  // a component of the template's root
    EXPECT_EQ(units->LoadAsset<TextAsset>("Robot")->bytes(), "beep");
    // Two files answer to the name, but neither holds a texture, so the type alone makes this
    // fail.
    EXPECT_EQ(units->LoadAsset("Robot", TypeOf<Texture2D>()), nullptr);
    EXPECT_EQ(units->LoadAsset("Nobody", TypeOf<GameObject>()), nullptr);
    EXPECT_EQ(units->GetAllScenePaths(), std::vector<std::string>{"Assets/Bundled/Scenes/Demo.json"});
    // The bundle lists two files, yet one result is expected: the robot template is a GameObject,
    // not an Asset.
    EXPECT_EQ(units->LoadAllAssets(TypeOf<engine::Asset>()).size(), 1u);

    AssetBundle* common = AssetBundle::LoadFromMemory(CommonBundle());
    ASSERT_NE(common, nullptr);
    const auto sheet = common->LoadAssetWithSubAssets("Skin", TypeOf<engine::Asset>());
    ASSERT_EQ(sheet.size(), 2u);
    // "Skin" is the file's name here, not the object's: the type Sprite then picks Eye from within
    // that file.
    auto* eye = common->LoadAsset<Sprite>("Skin");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->texture(), sheet[0]);  // the reference into its own file
    // The list follows the order of opening, units before common.
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles(), (std::vector<AssetBundle*>{units, common}));
}

TEST_F(ContentFixture, BundlesThatCannotOpenAreRefusedWithAnError) {
    // This bundle stays open for the whole test: it causes the name clash below and is the one
    // bundle left in the final count.
    ASSERT_NE(AssetBundle::LoadFromMemory(CommonBundle()), nullptr);
    AssetBundleWriter unknown("prefab/odd");
    // The writer takes a type name it does not know; the refusal comes when the bundle is opened.
    unknown.AddFile("Assets/X.json", BundlePayloadKind::Document, {{"X", "NoSuchType"}}, Bytes("{}"));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"same name", CommonBundle(), "a bundle named \"prefab/common\" is open already"},
        {"unknown type", unknown.Write(), "unknown object type \"NoSuchType\""},
        {"not a bundle", Bytes("PK\3\4...."), "magic"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the errors of earlier cases out of the count.
        engine::LogCapture log;
        EXPECT_EQ(AssetBundle::LoadFromMemory(c.bytes), nullptr) << c.what;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.logged), 1) << c.what;
    }
    EXPECT_EQ(AssetBundle::LoadFromFile((m_Dir / "none.bytes").string()), nullptr);
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
}

// Skin.json names its first object Skin where the directory says Other, and Two.json holds two
// objects where the directory lists one. Opening still succeeds, because the documents are
// compared with the directory at load time.
TEST_F(ContentFixture, AFileThatDoesNotMatchItsDirectoryLeavesNothingBehind) {
    AssetBundleWriter w("prefab/liar");
    w.AddFile("Assets/Bundled/Art/Skin.json", BundlePayloadKind::Document, {{"Other", "Texture2D"}, {"Eye", "Sprite"}},
              Bytes(kSheet));
    w.AddFile("Assets/Bundled/Art/Two.json", BundlePayloadKind::Document, {{"Two", "Texture2D"}},
              Bytes(R"({"assets": [{"type": "Texture2D", "fields": {"m_Width": 1, "m_Height": 1}}, {"type": "Texture2D", "name": "Extra", "fields": {"m_Width": 1, "m_Height": 1}}]})"));
    AssetBundle* liar = AssetBundle::LoadFromMemory(w.Write());
    ASSERT_NE(liar, nullptr);
    engine::LogCapture log;
    EXPECT_EQ(liar->LoadAsset("Skin", TypeOf<Texture2D>()), nullptr);
    EXPECT_EQ(liar->LoadAsset("Two", TypeOf<Texture2D>()), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the directory lists"), 2);
    // Neither refused file may leave an object behind, not even the ones whose entries matched,
    // such as Eye.
    EXPECT_EQ(Resources::LoadedAssetCount(), 0);
}

TEST_F(ContentFixture, OpenBundlesServeScenesAndAssetReferencesBeforeTheContentFolder) {
    // The folder and the bundle both offer a scene called Demo; the name of the object found
    // afterwards tells which one was used.
    Write("scenes/Demo.json", R"({"objects": [{"name": "FromFolder"}]})");
    AssetBundle* units = AssetBundle::LoadFromMemory(UnitsBundle());
    ASSERT_NE(units, nullptr);
    LoadScene("Demo", R"({"objects": [{"name": "FromFolder"}]})");
    EXPECT_NE(GameObject::Find("FromBundle"), nullptr);
    EXPECT_EQ(GameObject::Find("FromFolder"), nullptr);

    // A scene of the content folder refers to a bundle's file by project path.
    AssetBundle* common = AssetBundle::LoadFromMemory(CommonBundle());
    ASSERT_NE(common, nullptr);
    Write("scenes/Shop.json", R"({"objects": [{"name": "Slot", "components": [{"type": "Probe", "fields": {
        "m_Object": {"asset": "Assets/Resources/Units/Robot.json"}}}]}]})");
    engine::SceneManager::LoadScene("Shop");
    Frame();
    auto* slot = GameObject::Find("Slot");
    ASSERT_NE(slot, nullptr);
    // The reference leads to the bundle's own template, the same object that mainAsset returns,
    // not to a copy.
    EXPECT_EQ(static_cast<engine::Object*>(slot->GetComponent<Probe>()->m_Object.Get()), units->mainAsset());

    const engine::ContentError e = BuildError(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {
        "m_Object": {"asset": "Assets/Resources/Units/Gone.json"}}}]}]})");
    // The error points to the exact JSON value that failed, down to the asset key inside the
    // field.
    EXPECT_EQ(e.Pointer(), "/objects/0/components/0/fields/m_Object/asset");
    EXPECT_NE(e.Message().find("no open bundle holds"), std::string::npos) << e.what();

    // Closing the bundle without its objects is enough to stop it from serving scenes.
    units->Unload(false);
    Frame();
    engine::SceneManager::LoadScene("Demo");
    Frame();
    EXPECT_NE(GameObject::Find("FromFolder"), nullptr);  // closed: the folder serves again
}

TEST_F(ContentFixture, UnloadingABundleWithItsObjectsOrWithoutThem) {
    // The second round opens the same bundle name again, which works because Unload gives the name
    // up in both modes.
    for (bool all : {true, false}) {
        AssetBundle* common = AssetBundle::LoadFromMemory(CommonBundle());
        ASSERT_NE(common, nullptr);
        engine::Ref<Texture2D> skin = common->LoadAsset<Texture2D>("Skin");
        engine::Ref<engine::Object> bundleRef = common;
        ASSERT_TRUE(skin);
        common->Unload(all);
        EXPECT_FALSE(bundleRef);
        // Unload(true) frees the texture at once; Unload(false) leaves it alive, though no bundle
        // serves it any more.
        EXPECT_EQ(bool(skin), !all) << all;
        EXPECT_EQ(AssetBundle::Find("prefab/common"), nullptr);
        // Objects left behind go once unused.
        Resources::UnloadUnusedAssets();
        Frame();
        EXPECT_FALSE(skin);
    }
}

TEST_F(ContentFixture, AnUnusedBundleAssetIsBuiltAgainByItsNextLoad) {
    AssetBundle* common = AssetBundle::LoadFromMemory(CommonBundle());
    ASSERT_NE(common, nullptr);
    engine::Ref<Texture2D> skin = common->LoadAsset<Texture2D>("Skin");
    const int id = skin->GetInstanceID();
    // The Ref above merely observes the texture and does not count as use, so the texture is freed
    // by the end of the next frame.
    Resources::UnloadUnusedAssets();
    Frame();
    EXPECT_FALSE(skin);
    auto* again = common->LoadAsset<Texture2D>("Skin");
    ASSERT_NE(again, nullptr);
    // Instance ids are compared rather than pointers, since a new object may land at the address
    // of the freed one.
    EXPECT_NE(again->GetInstanceID(), id);
    // The sprite's reference has to resolve to the rebuilt texture, not to a second copy or the
    // old one.
    EXPECT_EQ(common->LoadAsset<Sprite>("Skin")->texture(), again);
}

TEST_F(ContentFixture, BackgroundOpensAndLoadsLandInTheNextFrame) {
    auto open = AssetBundle::LoadFromMemoryAsync(CommonBundle());
    auto bad = AssetBundle::LoadFromMemoryAsync(Bytes("nope"));
    EXPECT_FALSE(open->isDone());
    // The capture must exist before the frame runs, because the bad bytes are reported while the
    // request completes.
    engine::LogCapture log;
    Frame();
    ASSERT_TRUE(open->isDone());
    ASSERT_NE(open->assetBundle(), nullptr);
    EXPECT_TRUE(bad->isDone());
    EXPECT_EQ(bad->assetBundle(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "magic"), 1);
    auto load = open->assetBundle()->LoadAssetWithSubAssetsAsync("Skin", TypeOf<engine::Asset>());
    EXPECT_FALSE(load->isDone());
    Frame();
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(load->allAssets().size(), 2u);
    EXPECT_EQ(load->asset()->GetName(), "Skin");
}

TEST_F(ContentFixture, BackgroundBundleWorkLeftWhenTheApplicationEndsCompletesWithAnError) {
    AssetBundle* common = AssetBundle::LoadFromMemory(CommonBundle());
    ASSERT_NE(common, nullptr);
    auto load = common->LoadAssetAsync("Skin", TypeOf<Texture2D>());
    auto open = AssetBundle::LoadFromMemoryAsync(Bytes("nope"));
    // Ends the application with both requests still pending, as no frame has run since they were
    // made. The handles outlive it and must report completion, or a waiter would never finish.
    m_App.reset();
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(load->asset(), nullptr);
    EXPECT_EQ(load->error(), "the application ended");
    ASSERT_TRUE(open->isDone());
    EXPECT_EQ(open->assetBundle(), nullptr);
    // These bytes would fail on their magic, but the ending of the application is the error given.
    EXPECT_EQ(open->error(), "the application ended");
}

TEST_F(ContentFixture, ABackgroundBundleLoadKeepsItsAssetsUntilTheRequestGoes) {
    AssetBundle* common = AssetBundle::LoadFromMemory(CommonBundle());
    ASSERT_NE(common, nullptr);
    auto load = common->LoadAssetWithSubAssetsAsync("Skin", TypeOf<engine::Asset>());
    Resources::UnloadUnusedAssets();  // runs in the same frame, before the waiter
    Frame();
    ASSERT_TRUE(load->isDone());
    ASSERT_EQ(load->allAssets().size(), 2u);
    engine::Ref<engine::Object> skin = load->asset();
    // Until here the request itself keeps both assets in use; dropping it lets the next cleanup
    // free them.
    load.reset();
    Resources::UnloadUnusedAssets();
    Frame();
    EXPECT_FALSE(skin);
    // Unload(true) frees them even while a request holds them.
    auto held = common->LoadAssetAsync("Skin", TypeOf<Texture2D>());
    Frame();
    ASSERT_NE(held->asset(), nullptr);
    common->Unload(true);
    // The request is still held, so asset() has to notice the freed object and give null instead
    // of a stale pointer.
    EXPECT_EQ(held->asset(), nullptr);
    EXPECT_EQ(Resources::LoadedAssetCount(), 0);
}

TEST_F(ContentFixture, ABundleDestroyedByGameCodeIsClosed) {
    AssetBundle* common = AssetBundle::LoadFromMemory(CommonBundle());
    ASSERT_NE(common, nullptr);
    engine::Ref<Texture2D> skin = common->LoadAsset<Texture2D>("Skin");
    // The checks below run without a Frame in between: the bundle has to be closed as soon as
    // Destroy returns.
    engine::Object::Destroy(common);
    // It no longer serves its files nor holds its name; what it built stays.
    EXPECT_EQ(AssetBundle::Find("prefab/common"), nullptr);
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    std::string error;
    EXPECT_EQ(AssetBundle::ResolveAssetReference("Assets/Bundled/Art/Skin.json", "", TypeOf<Texture2D>(), error), nullptr);
    EXPECT_TRUE(skin);
    // Opening the same bundle again would be refused as a duplicate name if the destroyed one
    // still held it.
    AssetBundle* again = AssetBundle::LoadFromMemory(CommonBundle());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->LoadAsset<Texture2D>("Skin"), nullptr);
}

// Loading Bomb builds an UnloadingPart, whose constructor unloads the bundle in the middle of that
// load. The bundle must survive until LoadAsset has finished with it and be gone once the call
// returns.
TEST_F(ContentFixture, ABundleUnloadedWhileItBuildsAFileIsFreedWhenTheLoadReturns) {
    for (bool all : {true, false}) {
        AssetBundleWriter w("prefab/self");
        w.AddFile("Assets/Units/Bomb.json", BundlePayloadKind::Document, {{"Bomb", "GameObject"}},
                  Bytes(R"({"objects": [{"name": "Bomb", "components": [{"type": "UnloadingPart"}]}]})"));
        w.AddFile("Assets/Art/Skin.json", BundlePayloadKind::Document, {{"Skin", "Texture2D"}},
                  Bytes(R"({"assets": [{"type": "Texture2D", "fields": {"m_Width": 1, "m_Height": 1}}]})"));
        AssetBundle* bundle = AssetBundle::LoadFromMemory(w.Write());
        ASSERT_NE(bundle, nullptr);
        // Loaded before the bomb, so that Unload(true) has a finished object to free and
        // Unload(false) one to leave.
        engine::Ref<Texture2D> skin = bundle->LoadAsset<Texture2D>("Skin");
        engine::Ref<engine::Object> bundleRef = bundle;
        UnloadingPart::Armed() = {bundleRef, all};
        engine::Object* bomb = bundle->LoadAsset("Bomb", TypeOf<GameObject>());
        // Disarmed at once, so that a part built later does not act on this round's settings.
        UnloadingPart::Armed() = {};
        EXPECT_FALSE(bundleRef) << all;
        EXPECT_EQ(AssetBundle::Find("prefab/self"), nullptr) << all;
        // With its objects gone, the load gives nothing; without, the template.
        EXPECT_EQ(bomb != nullptr, !all) << all;
        EXPECT_EQ(bool(skin), !all) << all;
        Resources::UnloadUnusedAssets();
        Frame();
    }
}

TEST_F(ContentFixture, ReleasingAnAssetItsBundleFreedIsAnErrorThatReadsNothing) {
    AssetBundle* common = AssetBundle::LoadFromMemory(CommonBundle());
    ASSERT_NE(common, nullptr);
    // A raw pointer on purpose: a Ref would turn null when the texture is freed, and Release would
    // never see the stale address. After the unload it may be passed on but not dereferenced.
    Texture2D* skin = common->LoadAsset<Texture2D>("Skin");
    Resources::Retain(skin);
    common->Unload(true);  // frees the held texture
    engine::LogCapture log;
    Resources::Release(skin);  // a stale pointer: refused without reading it
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no hold to release"), 1);
    EXPECT_EQ(Resources::HoldCount(skin), 0);
}

}  // namespace
}  // namespace content_test
