/*
 * Drives loading and releasing of a reference through its shared record. LoadResRoutine settles at
 * once when the record already holds a result; otherwise it takes the parents, loads the asset at
 * resourcesLoadPath, hands it to setResLoaded and ends in a success or failure step. freeRes runs
 * the way back once the count reaches zero. Callers decide by the step, so on success it changes
 * only after the asset and the count are in place. Records outlive the component, which lets a
 * waiting routine finish its bookkeeping after the reference is destroyed.
 */
#include "assets/campaign/DynLoadedRes.h"

#include <algorithm>
#include <cctype>

#include "engine/content/Resources.h"
#include "engine/content/assets/TextAsset.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(IStoreAssetPath)
BD_REGISTER_TYPE(DynLoadedRes::DynLoadMethod)
BD_REGISTER_TYPE(DynLoadedRes)

engine::Static<std::unordered_map<int32_t, std::shared_ptr<DynLoadedRes::LoadVars>>> DynLoadedRes::loadVarsDict;
engine::Static<bool> DynLoadedRes::loadResErrorFlag{false};
engine::Static<std::string> DynLoadedRes::devBundleServer{std::string("http://127.0.0.1:8000/brawlden")};

void Reflect(engine::EnumBuilder<DynLoadedRes::DynLoadMethod>& e) {
    e.Value("LOAD_RESOURCES", DynLoadedRes::DynLoadMethod::LOAD_RESOURCES)
        .Value("LOAD_ASSET_BUNDLE", DynLoadedRes::DynLoadMethod::LOAD_ASSET_BUNDLE);
}

// resRef is not registered here because its type differs by kind; the derived types add it.
void DynLoadedRes::Reflect(engine::TypeBuilder<DynLoadedRes>& type) {
    type.Base<engine::Component>()
        .Implements<IStoreAssetPath>()
        .Field("assetPath", &DynLoadedRes::assetPath)
        .Field("assetName", &DynLoadedRes::assetName)
        .Field("dynLoadMethod", &DynLoadedRes::dynLoadMethod)
        .Field("bundleVersion", &DynLoadedRes::bundleVersion)
        .Field("loadResStepDebug", &DynLoadedRes::loadResStepDebug)
        .Field("dependentParents", &DynLoadedRes::dependentParents);
}

namespace {

bool StartsWithIgnoringCase(const std::string& text, const char* prefix) {
    const size_t n = std::char_traits<char>::length(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The text cut before its last "." (the whole text when it has none).
std::string WithoutExtension(const std::string& text) {
    const size_t dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(0, dot);
}

// Percent-escapes everything but the unreserved characters of RFC 3986.
std::string EscapeDataString(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Reading bytes as unsigned keeps the table index below within 0 to 15 for non-ASCII text,
    // which is escaped byte by byte. A slash, 0x2F, gives indexes 2 and 15 and becomes "%2F".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// The object at a resources path, whatever its kind: a template, else the
// file's main asset.
engine::Object* LoadAnything(const std::string& path) {
    if (engine::Object* go = engine::Resources::Load(path, engine::TypeOf<engine::GameObject>())) return go;
    return engine::Resources::Load(path, engine::TypeOf<engine::Asset>());
}

}  // namespace

// ---------------------------------------------------------------------------

std::shared_ptr<DynLoadedRes::LoadVars> DynLoadedRes::FindLoadVars() const {
    // A lookup that never creates a record, so the state queries below answer false for a
    // reference nobody has loaded yet.
    auto it = loadVarsDict->find(GetInstanceID());
    return it == loadVarsDict->end() ? nullptr : it->second;
}

// Decisions are made on the record's step; the member is only a copy. Since this writes to the
// component too, it must not run once the reference is destroyed.
void DynLoadedRes::SetStep(LoadVars& vars, int32_t step) {
    vars.loadResStep = step;
    loadResStepDebug = step;
}

bool DynLoadedRes::isLoadResSuccess() {
    auto vars = FindLoadVars();
    return vars && (vars->loadResStep == SUCCESS_STATIC || vars->loadResStep == SUCCESS_DYNAMIC);
}

// A failed load counts as finished too: steps -1, -2 and -3 all pass, so callers still need
// isLoadResSuccess to know whether there is an asset.
bool DynLoadedRes::isLoadResFinish() {
    auto vars = FindLoadVars();
    return vars && vars->loadResStep < 0;
}

bool DynLoadedRes::isLoadResInProgress() {
    auto vars = FindLoadVars();
    return vars && vars->loadResStep > 0;
}

// Does nothing unless the asset is loaded, so a caller must check for success before counting on a
// matching freeRes.
void DynLoadedRes::addLoadResRefCount() {
    if (isLoadResSuccess()) ++getLoadVars()->loadRefCount;
}

engine::Routine DynLoadedRes::loadRes() { return LoadResRoutine(); }

engine::Routine DynLoadedRes::LoadResRoutine() {
    // The reference may be destroyed while the routine waits (a scene load
    // under a holder's routine); its record stays, reached by id.
    engine::Ref<DynLoadedRes> self(this);
    std::shared_ptr<LoadVars> vars = getLoadVars();
    // Any step but 0 ends the call without a new load. A success adds one reference to be freed
    // later, while a failure only raises the error flag.
    if (vars->loadResStep != INIT_STEP) {
        if (vars->loadResStep == FAIL_STEP) {
            *loadResErrorFlag = true;
        } else if (vars->loadResStep == SUCCESS_STATIC || vars->loadResStep == SUCCESS_DYNAMIC) {
            ++vars->loadRefCount;
            onLoadResSuccess();
        }
        co_return;  // in progress: another holder loads it; no reference taken
    }
    // A directly set object needs no load, so the parents are not taken; freeRes likewise returns
    // before freeing parents for this step.
    if (resObjectRef()) {
        vars->loadRefCount = 1;
        SetStep(*vars, SUCCESS_STATIC);
        onLoadResSuccess();
        co_return;
    }

    bool failed = false;
    bool failedInParents = false;
    // Parents, in order; loadingParent counts those taken.
    SetStep(*vars, LOAD_PARENTS_STEP);
    vars->loadingParent = 0;
    // The copy lives in the routine, so the list and its indexes stay valid across the waits below
    // even if the component changes or goes away.
    const std::vector<engine::Ref<DynLoadedRes>> parents = dependentParents;
    for (; vars->loadingParent < static_cast<int32_t>(parents.size()); ++vars->loadingParent) {
        DynLoadedRes* parent = parents[static_cast<size_t>(vars->loadingParent)].Get();
        if (!parent) {
            failed = failedInParents = true;
            break;
        }
        if (parent->isLoadResSuccess()) {
            parent->addLoadResRefCount();
        } else if (parent->getLoadVars()->loadResStep == INIT_STEP) {
            // Only a parent at step 0 is loaded here, and that load takes the reference itself. A
            // parent at step 1 or 2 is not waited for and one at -1 is not retried; both fail the
            // check below.
            co_yield parent->loadRes();
        }
        // Fetched again because the parent may have been destroyed during the wait.
        parent = parents[static_cast<size_t>(vars->loadingParent)].Get();
        if (!parent || !parent->isLoadResSuccess()) {
            if (parent && parent->isLoadResInProgress())
                engine::Log::Error("dependentParent not finish " + parent->GetName());
            failed = failedInParents = true;
            break;
        }
    }

    engine::Ref<engine::AssetBundle> bundle;
    if (!failed) {
        SetStep(*vars, LOAD_SELF_STEP);
        vars->loadingParent = 0;
        const std::string path = resourcesLoadPath();
        if (dynLoadMethod == DynLoadMethod::LOAD_ASSET_BUNDLE) {
            auto* text = engine::Resources::Load<engine::TextAsset>(path);
            if (!text) {
                engine::Log::Error("Resoures.Load " + path + " failed");
                failed = true;
            } else {
                const std::string& bytes = text->bytes();
                auto request = engine::AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t>(bytes.begin(), bytes.end()));
                while (!request->isDone()) co_yield request;
                bundle = request->assetBundle();
                // Recorded before the checks so that the failure path can unload a bundle that
                // opened but has no main asset.
                vars->loadedAssetBundle = bundle;
                if (!bundle) {
                    engine::Log::Error("Convert to Asset bundle " + path + " failed");
                    failed = true;
                } else if (engine::Object* main = bundle->mainAsset()) {
                    setResLoaded(main);
                } else {
                    engine::Log::Error("mainAsset in " + path + " not found");
                    failed = true;
                }
            }
        } else {
            if (engine::Object* loaded = LoadAnything(path)) {
                setResLoaded(loaded);
            } else {
                engine::Log::Error("Resoures.Load " + path + " failed");
                failed = true;
            }
        }
    }

    if (!failed) {
        vars->loadRefCount = 1;
        SetStep(*vars, SUCCESS_DYNAMIC);
        if (self) onLoadResSuccess();
        co_return;
    }
    if (engine::AssetBundle* b = vars->loadedAssetBundle.Get()) b->Unload(false);
    vars->loadedAssetBundle = nullptr;
    // Give back the parents taken: those of a failure while taking them,
    // and all of them after a failure of this reference's own load, so a
    // failed child holds nothing.
    const int32_t taken = failedInParents ? vars->loadingParent : static_cast<int32_t>(parents.size());
    for (int32_t i = taken - 1; i >= 0; --i)
        if (DynLoadedRes* parent = parents[static_cast<size_t>(i)].Get()) parent->freeRes();
    vars->loadingParent = 0;
    // The record is marked failed even when the component is gone, since later lookups by its id
    // must not see a load still in progress.
    if (self) SetStep(*vars, FAIL_STEP);
    else vars->loadResStep = FAIL_STEP;
    *loadResErrorFlag = true;
}

void DynLoadedRes::freeRes() {
    if (!isLoadResSuccess()) return;
    std::shared_ptr<LoadVars> vars = getLoadVars();
    // Parents are held once per load, not once per holder. With three holders the count goes 3, 2,
    // 1 without touching them, and the third call releases the asset and frees each parent once.
    if (--vars->loadRefCount > 0) return;
    if (vars->loadResStep != SUCCESS_DYNAMIC) return;  // a direct object stays loaded at count 0
    // Cleared before the bundle is unloaded, so the record does not keep pointing at an object
    // that goes with it.
    setResLoaded(nullptr);
    if (dynLoadMethod == DynLoadMethod::LOAD_ASSET_BUNDLE) {
        if (engine::AssetBundle* b = vars->loadedAssetBundle.Get()) b->Unload(true);
        vars->loadedAssetBundle = nullptr;
    }
    // Back at step 0, the next loadRes starts a full load and takes the parents again.
    SetStep(*vars, INIT_STEP);
    for (const engine::Ref<DynLoadedRes>& parent : dependentParents)
        if (parent) parent->freeRes();
}

// Turns the project path into a resources path without extension.
// "Assets/Resources/Models/a.prefab" becomes "Models/a"; for a bundle, "Assets/Models/a.prefab"
// becomes the platform folder, the engine version and then "Models/a". The prefix matches in any
// letter case, and an unset path counts as empty.
std::string DynLoadedRes::resourcesLoadPath() const {
    const std::string path = assetPath.value_or("");
    switch (dynLoadMethod) {
        case DynLoadMethod::LOAD_RESOURCES: {
            static const char* prefix = "Assets/Resources/";
            const std::string rest =
                StartsWithIgnoringCase(path, prefix) ? path.substr(std::char_traits<char>::length(prefix)) : path;
            return WithoutExtension(rest);
        }
        case DynLoadMethod::LOAD_ASSET_BUNDLE: {
            const std::string rest = StartsWithIgnoringCase(path, "Assets/") ? path.substr(7) : path;
            return std::string(runtimePlatformDirParam) + "/" + engine::Application::engineVersion() + "/" +
                   WithoutExtension(rest);
        }
    }
    return path;
}

std::string DynLoadedRes::wwwUrl() const {
    const std::string parts = std::string(gameVersion) + "/" + runtimePlatformDirParam + "/" +
                              engine::Application::engineVersion() + "/" + assetPath.value_or("");
    return EscapeDataString(*devBundleServer + "/" + parts + ".bytes");
}

// The recursion ends only because the parent graph has no cycles. A null testParent matches an
// empty entry in the list.
bool DynLoadedRes::isDependOn(const DynLoadedRes* testParent) const {
    for (const auto& p : dependentParents)
        if (p.Get() == testParent) return true;
    for (const auto& p : dependentParents)
        if (p && p->isDependOn(testParent)) return true;
    return false;
}
