/*
 * Exercises counted resource references: loading through the loadRes routine, sharing one load
 * among several holders, taking dependent parents before the child, and giving them back on free
 * or failure. The tests write small JSON templates or a bundle into the fixture's content, build
 * references on fresh game objects and run their routines. They then read the step and the holder
 * count from the record behind getLoadVars. The resources way and the asset-bundle way are both
 * covered, with the log captured where a failure has to report a message.
 */
#include <gtest/gtest.h>

#include "assets/campaign/DynLoadedAnimation.h"
#include "assets/campaign/DynLoadedRenderer.h"
#include "assets/campaign/DynLoadedSkinnedMeshRenderer.h"
#include "assets/campaign/DynLoadedTransform.h"
#include "engine/content/Resources.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/content/bundle/AssetBundleWriter.h"
#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "tests/assets/AssetsFixture.h"

namespace assets_test {
namespace {

using Step = DynLoadedRes;

// A robot model: a template with an animation and a skinned mesh.
const char* const kRobot = R"({"objects": [{"name": "Robot", "components": [
    {"type": "Animation"}, {"type": "SkinnedMeshRenderer"}], "children": [{"name": "Hand"}]}]})";
// A crate: no animation.
const char* const kCrate = R"({"objects": [{"name": "Crate", "components": [{"type": "Renderer"}]}]})";

// loadRes hands back only a routine, so the tests judge a load by the step and count in the
// reference's record, which the helpers here read.
class DynLoadedResTest : public AssetsFixture {
protected:
    template <class T>
    T* Make(const std::string& name, const std::string& assetPath, std::vector<DynLoadedRes*> parents = {}) {
        // The reference is a component and needs a game object of its own; that object's name, not
        // the asset path, is what a dependent prints when this parent is not finished.
        auto* ref = engine::GameObject::Create(name)->AddComponent<T>();
        ref->assetPath = assetPath;
        // Parents keep the order given, which matters for a failure: with {first, second}, a
        // missing second is met when first has already been taken.
        for (DynLoadedRes* p : parents) ref->dependentParents.emplace_back(p);
        return ref;
    }
    int Count(DynLoadedRes* r) { return r->getLoadVars()->loadRefCount; }
    int StepOf(DynLoadedRes* r) { return r->getLoadVars()->loadResStep; }
    // A bundle stored as a text asset where LOAD_ASSET_BUNDLE looks for it.
    void WriteBundle(const std::string& name, const std::string& storedAt) {
        engine::AssetBundleWriter w(name);
        // The end pointer comes from the string length, so the terminating zero stays out of the
        // payload.
        w.AddFile("Assets/Models/Robot01.json", engine::BundlePayloadKind::Document, {{"Robot", "GameObject"}},
                  std::vector<uint8_t>(kRobot, kRobot + std::char_traits<char>::length(kRobot)));
        // Index 0 is the file added above. Loading goes through the bundle's main asset, and a
        // bundle that names none fails with the mainAsset message.
        w.SetMainFile(0);
        // The load path has no extension; the .bytes suffix belongs only to the stored file.
        Write("resources/" + storedAt + ".bytes", w.Write());
    }
};

TEST_F(DynLoadedResTest, AResourcesReferenceLoadsInItsFirstStepAndCountsItsHolders) {
    Write("resources/Chars/Robot.json", kRobot);
    auto* ref = Make<DynLoadedAnimation>("RobotModel", "Assets/Resources/Chars/Robot.prefab");
    engine::Routine load = ref->loadRes();
    EXPECT_FALSE(load.MoveNext());  // ended in its first step
    EXPECT_EQ(StepOf(ref), Step::SUCCESS_DYNAMIC);
    EXPECT_EQ(ref->loadResStepDebug, Step::SUCCESS_DYNAMIC);
    EXPECT_EQ(Count(ref), 1);
    ASSERT_NE(ref->getResLoaded(), nullptr);
    EXPECT_EQ(ref->getResLoaded()->gameObject()->GetName(), "Robot");

    // The count runs 1, 2, 1, 0 in this test. Only the free that reaches 0 drops the loaded object
    // and sets the step back to INIT_STEP.
    ref->addLoadResRefCount();  // a second holder
    EXPECT_EQ(Count(ref), 2);
    ref->freeRes();
    EXPECT_TRUE(ref->isLoadResSuccess());
    ref->freeRes();
    EXPECT_EQ(StepOf(ref), Step::INIT_STEP);
    EXPECT_EQ(ref->getResLoaded(), nullptr);
    ref->freeRes();  // nothing held: nothing happens
    EXPECT_EQ(Count(ref), 0);
    EXPECT_EQ(StepOf(ref), Step::INIT_STEP);
}

// Both calls leave an unloaded reference at count 0 and INIT_STEP, a state that is neither
// finished nor in progress.
TEST_F(DynLoadedResTest, NeverLoadedReferencesIgnoreFreesAndExtraCounts) {
    auto* ref = Make<DynLoadedTransform>("Hat", "Assets/Resources/Items/Hat.prefab");
    ref->freeRes();
    ref->addLoadResRefCount();
    EXPECT_EQ(Count(ref), 0);
    EXPECT_EQ(StepOf(ref), Step::INIT_STEP);
    EXPECT_FALSE(ref->isLoadResFinish());
    EXPECT_FALSE(ref->isLoadResInProgress());
}

// The count of first is 1 from the outside holder, 2 while the child holds it, and 1 again once
// second turns out missing. The child must give back just the count it took, or the object would
// be unloaded under the other holder.
TEST_F(DynLoadedResTest, AMissingSecondParentFailsTheChildAndGivesTheFirstBack) {
    Write("resources/Items/Hat.json", kCrate);
    auto* first = Make<DynLoadedTransform>("Hat", "Assets/Resources/Items/Hat.prefab");
    auto* second = Make<DynLoadedTransform>("Gone", "Assets/Resources/Items/Gone.prefab");
    // The child's own path exists, so its failure can only come from the missing parent.
    auto* child = Make<DynLoadedTransform>("Robot", "Assets/Resources/Items/Hat.prefab", {first, second});
    // The first parent is held by someone else already.
    ASSERT_TRUE(RunToEnd(first->loadRes()));
    ASSERT_EQ(Count(first), 1);
    // The capture starts after first has loaded, so its entries belong to the child's load alone.
    engine::LogCapture log;
    ASSERT_TRUE(RunToEnd(child->loadRes()));
    EXPECT_EQ(StepOf(child), Step::FAIL_STEP);
    EXPECT_EQ(StepOf(second), Step::FAIL_STEP);
    EXPECT_EQ(Count(first), 1);  // the child's reference was given back
    EXPECT_TRUE(first->isLoadResSuccess());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Resoures.Load Items/Gone failed"), 1);
    // The flag is static: it tells that some load failed, not which one.
    EXPECT_TRUE(*DynLoadedRes::loadResErrorFlag);
    // A failed reference stays failed and loads nothing again.
    log.Clear();
    ASSERT_TRUE(RunToEnd(child->loadRes()));
    EXPECT_EQ(StepOf(child), Step::FAIL_STEP);
    EXPECT_TRUE(log.Entries().empty());
}

// Here the parent is fine and the child's own path is missing, so the failure comes after the
// parent was taken. The parent has no other holder, so its count falls from 1 to 0 and it unloads.
TEST_F(DynLoadedResTest, AFailureOfItsOwnLoadGivesBackEveryParentTaken) {
    Write("resources/Items/Hat.json", kCrate);
    auto* parent = Make<DynLoadedTransform>("Hat", "Assets/Resources/Items/Hat.prefab");
    auto* child = Make<DynLoadedTransform>("Robot", "Assets/Resources/Items/Missing.prefab", {parent});
    ASSERT_TRUE(RunToEnd(child->loadRes()));
    EXPECT_EQ(StepOf(child), Step::FAIL_STEP);
    EXPECT_EQ(StepOf(parent), Step::INIT_STEP);  // loaded for the child, freed with its failure
    EXPECT_EQ(Count(parent), 0);
}

// The test never loads the parent itself: its count of 1 comes from the child's load, and freeing
// the child takes it back to 0.
TEST_F(DynLoadedResTest, ParentsLoadFirstAndAreFreedWithTheChild) {
    Write("resources/Items/Hat.json", kCrate);
    Write("resources/Chars/Robot.json", kRobot);
    auto* parent = Make<DynLoadedRenderer>("Hat", "Assets/Resources/Items/Hat.prefab");
    auto* child = Make<DynLoadedSkinnedMeshRenderer>("Robot", "Assets/Resources/Chars/Robot.prefab", {parent});
    ASSERT_TRUE(RunToEnd(child->loadRes()));
    EXPECT_EQ(StepOf(child), Step::SUCCESS_DYNAMIC);
    EXPECT_EQ(Count(parent), 1);
    EXPECT_NE(parent->getResLoaded(), nullptr);
    EXPECT_NE(child->getResLoaded(), nullptr);
    child->freeRes();
    EXPECT_EQ(StepOf(parent), Step::INIT_STEP);
    // Dependency follows the parent list and not the load state, so it still holds after the free,
    // and in one direction only.
    EXPECT_TRUE(child->isDependOn(parent));
    EXPECT_FALSE(parent->isDependOn(child));
}

// A child does not wait for a parent that is in the middle of loading; it fails and names that
// parent in the log. The parent's load is not disturbed and ends with its one holder.
TEST_F(DynLoadedResTest, AParentLoadingElsewhereFailsTheChildAtOnce) {
    WriteBundle("models/robot01", "Android/1.0/Models/Robot01");
    auto* parent = Make<DynLoadedAnimation>("RobotModel", "Assets/Models/Robot01.model");
    parent->dynLoadMethod = DynLoadedRes::DynLoadMethod::LOAD_ASSET_BUNDLE;
    auto* child = Make<DynLoadedTransform>("Robot", "Assets/Resources/Chars/Robot.prefab", {parent});
    // A resources load ends in its first step, so the parent is loaded from a bundle, which takes
    // longer and leaves it in progress here.
    engine::RoutineHandle parentLoad = m_Host->StartRoutine(parent->loadRes());
    ASSERT_TRUE(parent->isLoadResInProgress());  // waiting for the bundle
    engine::LogCapture log;
    // The limit of 1 shows that the child gives up at once instead of polling the parent.
    ASSERT_TRUE(RunToEnd(child->loadRes(), 1));
    EXPECT_EQ(StepOf(child), Step::FAIL_STEP);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "dependentParent not finish RobotModel"), 1);
    // The cap of 5 frames keeps a stuck load from hanging the test; the step check below would
    // then report it.
    for (int i = 0; i < 5 && parentLoad.IsRunning(); ++i) Frame();
    EXPECT_EQ(StepOf(parent), Step::SUCCESS_DYNAMIC);
    EXPECT_EQ(Count(parent), 1);  // the failed child took nothing
}

TEST_F(DynLoadedResTest, ABundleReferenceKeepsItsBundleOpenWhileLoaded) {
    WriteBundle("models/robot01", "Android/1.0/Models/Robot01");
    auto* ref = Make<DynLoadedAnimation>("RobotModel", "Assets/Models/Robot01.model");
    // Without this the reference loads from resources, as in the tests above, so the method has to
    // be set before loadRes runs.
    ref->dynLoadMethod = DynLoadedRes::DynLoadMethod::LOAD_ASSET_BUNDLE;
    // The leading Assets/ is replaced by Android/1.0/ and the extension is dropped, which gives
    // the place where WriteBundle stored the file.
    EXPECT_EQ(ref->resourcesLoadPath(), "Android/1.0/Models/Robot01");
    ASSERT_TRUE(RunToEnd(ref->loadRes()));
    ASSERT_EQ(StepOf(ref), Step::SUCCESS_DYNAMIC);
    ASSERT_NE(engine::AssetBundle::Find("models/robot01"), nullptr);
    // A Ref turns false once its object is destroyed. A raw pointer could not show that the free
    // below unloaded the animation.
    engine::Ref<engine::Animation> loaded = ref->getResLoaded();
    ASSERT_TRUE(loaded);
    ref->freeRes();
    EXPECT_EQ(engine::AssetBundle::Find("models/robot01"), nullptr);
    EXPECT_FALSE(loaded);  // unloaded with its bundle
    // Loading again opens the bundle again.
    ASSERT_TRUE(RunToEnd(ref->loadRes()));
    EXPECT_TRUE(ref->isLoadResSuccess());
}

// The three cases stop at successive points: no text asset at the path, bytes that are no bundle,
// and a bundle that opens but has no main asset.
TEST_F(DynLoadedResTest, BundleLoadsThatFindNothingFailWithTheirMessage) {
    Write("resources/Android/1.0/Models/Junk.bytes", "not a bundle");
    // No file is added and SetMainFile is not called, so the bundle can be opened but has nothing
    // to give.
    engine::AssetBundleWriter noMain("models/nomain");
    Write("resources/Android/1.0/Models/NoMain.bytes", noMain.Write());
    struct Case {
        const char* assetPath;
        const char* message;
    };
    const Case cases[] = {
        {"Assets/Models/Robot01.model", "Resoures.Load Android/1.0/Models/Robot01 failed"},
        {"Assets/Models/Junk.model", "Convert to Asset bundle Android/1.0/Models/Junk failed"},
        {"Assets/Models/NoMain.model", "mainAsset in Android/1.0/Models/NoMain not found"},
    };
    for (const Case& c : cases) {
        auto* ref = Make<DynLoadedAnimation>("Model", c.assetPath);
        ref->dynLoadMethod = DynLoadedRes::DynLoadMethod::LOAD_ASSET_BUNDLE;
        engine::LogCapture log;
        ASSERT_TRUE(RunToEnd(ref->loadRes())) << c.assetPath;
        EXPECT_EQ(StepOf(ref), Step::FAIL_STEP) << c.assetPath;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.message), 1) << c.assetPath;
    }
    // Only NoMain gets as far as an open bundle; had its failure left the bundle open, it would be
    // listed here.
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());  // the opened one was closed again
}

// A direct object settles the load as SUCCESS_STATIC without needing the asset path, which does
// not exist here, or the parents. Freeing takes the count to 0 but keeps the step and the object,
// whereas a dynamic load falls back to INIT_STEP.
TEST_F(DynLoadedResTest, ADirectObjectIsLoadedStaticallyAndStaysSo) {
    Write("resources/Items/Hat.json", kCrate);
    auto* parent = Make<DynLoadedTransform>("Hat", "Assets/Resources/Items/Hat.prefab");
    auto* ref = Make<DynLoadedTransform>("Robot", "Assets/Resources/Items/None.prefab", {parent});
    engine::Transform* direct = engine::GameObject::Create("Placed")->transform();
    ref->setResObjectRef(direct);
    ASSERT_TRUE(RunToEnd(ref->loadRes()));
    EXPECT_EQ(StepOf(ref), Step::SUCCESS_STATIC);
    EXPECT_EQ(StepOf(parent), Step::INIT_STEP);  // no parent taken
    EXPECT_EQ(ref->getResLoaded(), direct);
    ref->freeRes();
    EXPECT_EQ(StepOf(ref), Step::SUCCESS_STATIC);
    EXPECT_EQ(Count(ref), 0);
    ASSERT_TRUE(RunToEnd(ref->loadRes()));
    EXPECT_EQ(Count(ref), 1);
    EXPECT_EQ(ref->getResLoaded(), direct);
}

TEST_F(DynLoadedResTest, LoadedObjectsAreTakenByKind) {
    Write("resources/Chars/Robot.json", kRobot);
    Write("resources/Items/Crate.json", kCrate);
    auto* transform = Make<DynLoadedTransform>("T", "Assets/Resources/Chars/Robot.prefab");
    ASSERT_TRUE(RunToEnd(transform->loadRes()));
    engine::GameObject* robot = transform->getResLoaded()->gameObject();
    EXPECT_EQ(robot->GetName(), "Robot");
    // A component of the template stands for its object's transform too.
    transform->setResLoaded(robot->GetComponent<engine::Animation>());
    EXPECT_EQ(transform->getResLoaded(), robot->transform());
    // A template without an animation loads, and gives none.
    auto* anim = Make<DynLoadedAnimation>("A", "Assets/Resources/Items/Crate.prefab");
    // Success means that the template was found, not that it has the wanted component, so a caller
    // still has to check getResLoaded for null.
    ASSERT_TRUE(RunToEnd(anim->loadRes()));
    EXPECT_TRUE(anim->isLoadResSuccess());
    EXPECT_EQ(anim->getResLoaded(), nullptr);
    // An asset is no component source.
    Write("resources/Icons/Dot.json", R"({"assets": [{"type": "Texture2D", "fields": {"m_Width": 1, "m_Height": 1}}]})");
    // This reference is never loaded; the texture goes straight to setResLoaded, so the exception
    // comes from the conversion and not from a routine.
    auto* onAsset = Make<DynLoadedTransform>("D", "Assets/Resources/Icons/Dot.png");
    EXPECT_THROW(onAsset->setResLoaded(engine::Resources::Load("Icons/Dot", engine::TypeOf<engine::Texture2D>())),
                 InvalidCastException);
}

// An animation of a kind of its own, to show that the animation reference
// takes exactly the engine's animation as its direct object.
class SpecialAnimation : public engine::Animation {};

// The rules differ by reference kind: the animation reference refuses even a subclass of
// engine::Animation, while the renderer reference accepts a subclass. A refused object is not
// stored, so resObjectRef stays null.
TEST_F(DynLoadedResTest, DirectObjectsOfAnotherKindAreRefused) {
    auto* transform = Make<DynLoadedTransform>("T", "");
    engine::GameObject* go = engine::GameObject::Create("Model");
    auto* renderer = go->AddComponent<engine::Renderer>();
    EXPECT_THROW(transform->setResObjectRef(renderer), InvalidCastException);
    EXPECT_EQ(transform->resObjectRef(), nullptr);
    auto* anim = Make<DynLoadedAnimation>("A", "");
    EXPECT_THROW(anim->setResObjectRef(go->AddComponent<SpecialAnimation>()), InvalidCastException);
    anim->setResObjectRef(go->AddComponent<engine::Animation>());
    EXPECT_NE(anim->resObjectRef(), nullptr);
    auto* mesh = Make<DynLoadedRenderer>("R", "");
    mesh->setResObjectRef(go->AddComponent<engine::SkinnedMeshRenderer>());  // a subclass is a renderer
    EXPECT_NE(mesh->resObjectRef(), nullptr);
    // A record of another kind under a reference is refused by the typed getter.
    (*DynLoadedRes::loadVarsDict)[anim->GetInstanceID()] = std::make_shared<DynLoadedTransform::LoadVarsTransform>();
    // The dictionary keeps records of different reference kinds under instance IDs, so the getter
    // has to check the kind before it hands a record out as an animation's.
    EXPECT_THROW(anim->getLoadVarsAnimation(), InvalidCastException);
}

// For resources, the Assets/Resources/ prefix goes in either letter case, and so does the text
// from the last dot: assets/resources/x.y.model gives x.y. A path without the prefix keeps its
// folders. A method value outside the two named ones, here 7, returns the path unchanged.
TEST_F(DynLoadedResTest, ResourcesPathsFollowTheLoadMethod) {
    struct Case {
        const char* assetPath;
        DynLoadedRes::DynLoadMethod method;
        const char* expected;
    };
    using M = DynLoadedRes::DynLoadMethod;
    const Case cases[] = {
        {"Assets/Resources/Chars/Hero.model", M::LOAD_RESOURCES, "Chars/Hero"},
        {"assets/resources/x.y.model", M::LOAD_RESOURCES, "x.y"},
        {"Assets/Resources/Readme", M::LOAD_RESOURCES, "Readme"},
        {"Props/Box.model", M::LOAD_RESOURCES, "Props/Box"},
        {"Assets/Models/Robot01.model", M::LOAD_ASSET_BUNDLE, "Android/1.0/Models/Robot01"},
        {"assets/Models/Robot01.model", M::LOAD_ASSET_BUNDLE, "Android/1.0/Models/Robot01"},
        {"Assets/Models/Robot01.model", static_cast<M>(7), "Assets/Models/Robot01.model"},
    };
    auto* ref = Make<DynLoadedTransform>("T", "");
    for (const Case& c : cases) {
        ref->assetPath = c.assetPath;
        ref->dynLoadMethod = c.method;
        EXPECT_EQ(ref->resourcesLoadPath(), c.expected) << c.assetPath;
    }
    ref->assetPath = "Assets/Models/Robot 01.model";
    // The whole address is percent-encoded, its colons and slashes included, and the space becomes
    // %20. Unlike the bundle path, it keeps Assets/ and the extension, and adds .bytes.
    EXPECT_EQ(ref->wwwUrl(), "http%3A%2F%2F127.0.0.1%3A8000%2Fbrawlden%2F1%2FAndroid%2F1.0%2FAssets%2FModels%2FRobot%2001.model.bytes");
}

// d reaches a only through b, its second parent, so the search has to go on past c and down a
// further level. A reference does not depend on itself.
TEST_F(DynLoadedResTest, DependencyIsFoundThroughEveryLevel) {
    auto* a = Make<DynLoadedTransform>("A", "");
    auto* b = Make<DynLoadedTransform>("B", "", {a});
    auto* c = Make<DynLoadedTransform>("C", "");
    auto* d = Make<DynLoadedTransform>("D", "", {c, b});
    EXPECT_TRUE(d->isDependOn(a));
    EXPECT_TRUE(d->isDependOn(c));
    EXPECT_FALSE(d->isDependOn(d));
    EXPECT_FALSE(a->isDependOn(b));
}

}  // namespace
}  // namespace assets_test
