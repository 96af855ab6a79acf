#pragma once
// Zestrun::StoreAssetPathLoader — the arena's shared, counted load records.
//
// One record (LoadVars) per key (ResRefKey: asset path, file id, record
// kind) in a table that lives for the run (each Application starts it
// empty). Every reference that describes the same asset through the same
// record kind shares the record: the asset is loaded once, counted once per
// holder, and unloaded when the last holder frees it.
//
// Rules it keeps:
// - Every run of loadRes takes one reference, whatever the outcome; only the
//   fall of the count from 1 to 0 unloads. A free at count 0 (more frees
//   than loads) changes nothing and is logged as an error, so an unbalanced
//   holder cannot drive the count below zero and break the next holder.
// - A failed record stays failed for the run: later loads count and end at
//   once as failed, without retrying.
// - The bundle road runs its loading routine on the bundle manager's host
//   (AssetBundleManagerSingleton::CoroutineHost): the dependent parents one
//   after another, the bundle name (the reference's own, or from the asset
//   path table), the bundle through the manager, then the reference takes
//   its object. Everything acquired is recorded as a release in the unload
//   event. Without a live manager a first bundle-road load ends at
//   FAIL_STEP with loadResErrorFlag set and one error naming the path; it
//   never throws. A later load joins a load running on the record (a step
//   above 0), waiting frame by frame.
// - When the manager is destroyed its clean-up event runs onClearLoadVarsDict:
//   every held record is cancelled and unloaded and the table emptied.
// - The cancel and unload events run their handlers newest first; the
//   finish event oldest first. Each Invoke empties its event before it
//   runs the taken list.
// Main thread only; nothing is locked.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "assets/arena/IAssetBundleLoadable.h"
#include "assets/arena/ReportProgressResult.h"
#include "assets/bundles/FileInfoTable.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/RoutineHandle.h"

namespace Zestrun {

// An event whose Add puts the handler in front (cancel and unload events).
class PrependingEvent {
public:
    explicit PrependingEvent(engine::Event<>& event) : m_Event(event) {}
    PrependingEvent& operator+=(const engine::Event<>::Handler& handler) {
        m_Event.AddFirst(handler);
        return *this;
    }
    PrependingEvent& operator-=(const engine::Event<>::Handler& handler) {
        m_Event.Remove(handler);
        return *this;
    }

private:
    engine::Event<>& m_Event;
};

// The shared load record (StoreAssetPathLoader::LoadVars). Subclasses made
// by the references' createLoadVars hold the loaded object.
class StoreAssetPathLoaderLoadVars {
public:
    virtual ~StoreAssetPathLoaderLoadVars() = default;

    int32_t loadRefCount = 0;                         // references held
    int32_t loadResStep = 0;                          // INIT_STEP, a working step, or a final step
    int32_t loadingParent = 0;                        // dependent parents loaded by the running load
    engine::RoutineHandle loadingCoroutine;           // the running loading routine, or none
    engine::Ref<engine::Component> loadingCoroutineHost;  // the host it runs on
    std::string assetBundleName;                      // the bundle found; survives unloads
    engine::Event<> pendingFinishEvent;               // one-shot finish notice, oldest first
    engine::Event<> m_cancelLoadEvent;                // raised when a running load is cancelled
    engine::Event<> m_unloadEvent;                    // releases of what a load acquired

    // Adding puts a handler in front of those there.
    PrependingEvent cancelLoadEvent() { return PrependingEvent(m_cancelLoadEvent); }
    PrependingEvent unloadEvent() { return PrependingEvent(m_unloadEvent); }

    void InvokeCancelLoadEvent() { m_cancelLoadEvent.TakeAndInvoke(); }
    void InvokeUnloadEvent() { m_unloadEvent.TakeAndInvoke(); }
    void InvokeFinishEvent() { pendingFinishEvent.TakeAndInvoke(); }
    void ClearCancelLoadEvent() { m_cancelLoadEvent.Clear(); }
    void ClearUnloadEvent() { m_unloadEvent.Clear(); }
    void ClearFinishEvent() { pendingFinishEvent.Clear(); }
};

class StoreAssetPathLoader {
public:
    StoreAssetPathLoader() = delete;
    using LoadVars = StoreAssetPathLoaderLoadVars;

    static constexpr int32_t INIT_STEP = 0;          // nothing loaded, no load running
    static constexpr int32_t FAIL_STEP = -1;         // the load failed
    static constexpr int32_t SUCCESS_STATIC = -2;    // a restored reference was accepted
    static constexpr int32_t SUCCESS_DYNAMIC = -3;   // the object was loaded
    static constexpr int32_t LOAD_PARENTS_STEP = 1;  // dependent parents loading
    static constexpr int32_t BUNDLE_NAME_STEP = 2;   // finding the bundle name
    static constexpr int32_t LOAD_BUNDLE_STEP = 3;   // the bundle manager loads the bundle
    static constexpr int32_t BUNDLE_RESULT_STEP = 4; // taking the loaded bundle
    static constexpr int32_t MY_LAST_STEP = 5;       // the reference takes its object

    // The key of a shared record.
    class ResRefKey {
    public:
        ResRefKey(std::string assetPath, int64_t assetFileID, std::type_index loadVarsType);
        explicit ResRefKey(const IAssetBundleLoadable& reference);

        std::string assetPath;        // never absent
        int64_t assetFileID;          // id inside the source file
        std::type_index loadVarsType; // record kind
        int32_t hashCode;             // computed once; takes no part in equality

        // File ids, then record kinds, then paths (character by character).
        bool Equals(const ResRefKey& other) const {
            return assetFileID == other.assetFileID && loadVarsType == other.loadVarsType &&
                   assetPath == other.assetPath;
        }
        friend bool operator==(const ResRefKey& a, const ResRefKey& b) { return a.Equals(b); }
        friend bool operator!=(const ResRefKey& a, const ResRefKey& b) { return !a.Equals(b); }
    };
    struct ResRefKeyHash {
        size_t operator()(const ResRefKey& key) const { return static_cast<uint32_t>(key.hashCode); }
    };
    using LoadVarsDict = std::unordered_map<ResRefKey, std::shared_ptr<LoadVars>, ResRefKeyHash>;

    // The table of records (empty at each Application's start).
    static LoadVarsDict& loadVarsDict();
    // Set by every failed load; nothing reads or clears it.
    static bool& loadResErrorFlag();
    // The clean-up handler is attached to the bundle manager's clean-up event.
    static bool& registerClearLoadVarsDict();

    // The record of the reference's key, made with its createLoadVars on
    // the first request.
    static LoadVars& getLoadVars(IAssetBundleLoadable& reference);
    // The record when the key has one; never makes one.
    static bool tryGetLoadVars(const IAssetBundleLoadable& reference, LoadVars*& loadVars);

    // The holder's load routine (see the class comment for its outcome).
    static engine::Routine loadRes(IAssetBundleLoadable& reference);
    // Gives one reference back; the fall from 1 to 0 unloads.
    static void freeRes(IAssetBundleLoadable& reference);
    // One more reference, making the record when there is none.
    static void addLoadResRefCount(IAssetBundleLoadable& reference);

    static bool isLoadResSuccess(const IAssetBundleLoadable& reference);    // SUCCESS_STATIC or _DYNAMIC
    static bool isLoadResFinish(const IAssetBundleLoadable& reference);     // step below 0
    static bool isLoadResInProgress(const IAssetBundleLoadable& reference); // step above 0

    // Sets the record's step and copies it to the reference.
    static void SetStep(IAssetBundleLoadable& reference, LoadVars& loadVars, int32_t step);

    // Adds the reference's bundle, its parents' and its bundle's
    // dependencies to the collector, each bundle once.
    static void collectLoadResProgress(IAssetBundleLoadable& reference, ReportProgressResult& result);
    static void collectDependenciesReportProgress(const std::string& assetBundleName, ReportProgressResult& result);
    // The loading routine of the bundle road (only loadRes starts it).
    static engine::Routine LoadAssetBundleCoroutine(IAssetBundleLoadable& reference, std::shared_ptr<LoadVars> loadVars);
    // The manager's clean-up handler.
    static void onClearLoadVarsDict();

    // One bundle download, for progress collectors; equal by bundle name.
    class ReportProgress : public IReportProgress {
    public:
        explicit ReportProgress(std::string name) : assetBundleName(std::move(name)) {}
        std::string assetBundleName;  // the bundle
        int64_t progress() const override;
        int64_t fileSize() const override;
        bool Equals(const IReportProgress& other) const override;
        size_t Hash() const override { return std::hash<std::string>{}(assetBundleName); }
        // The bundle's file-info row, looked up once found.
        AssetBundleFileInfo::Ptr fileInfo() const;

    private:
        mutable AssetBundleFileInfo::Ptr m_CachedFileInfo;  // the row once found
    };

private:
    static void FailWithoutManager(IAssetBundleLoadable& reference, LoadVars& loadVars);
};

}  // namespace Zestrun
