#pragma once
// Zestrun::MultiStoreAssetPath — the loading contract applied to every
// present member of a list, and the composites built on it.
//
// A composite load starts every member's load within its own first step
// (bundle loads then run side by side), then waits for the members one
// after another, in member order; a member whose load ends at once costs
// no wait. Each member's loadRes runs exactly once, so multiFreeRes over
// the same members balances it. Absent members are skipped everywhere; an
// error of a member passes out unchanged and the later members are not
// visited.

#include <array>
#include <cstddef>
#include <vector>

#include "assets/arena/IStoreAssetPath.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class MultiStoreAssetPath : public IStoreAssetPath {
public:
    using Members = std::vector<IStoreAssetPath*>;

    static engine::Routine multiLoadRes(Members members);
    static void multiFreeRes(const Members& members);
    static void multiAddLoadResRefCount(const Members& members);
    static bool multiIsLoadResSuccess(const Members& members);     // every present member; true for none
    static bool multiIsLoadResFinish(const Members& members);      // every present member; true for none
    static bool multiIsLoadResInProgress(const Members& members);  // any present member; false for none
    static void multiCollectLoadResProgress(const Members& members, ReportProgressResult& result);

    // The array forms hand the array to the sequence forms.
    template <size_t N>
    static engine::Routine multiLoadRes(const std::array<IStoreAssetPath*, N>& members) {
        return multiLoadRes(Members(members.begin(), members.end()));
    }
    template <size_t N>
    static void multiFreeRes(const std::array<IStoreAssetPath*, N>& members) {
        multiFreeRes(Members(members.begin(), members.end()));
    }
    template <size_t N>
    static void multiAddLoadResRefCount(const std::array<IStoreAssetPath*, N>& members) {
        multiAddLoadResRefCount(Members(members.begin(), members.end()));
    }
    template <size_t N>
    static bool multiIsLoadResSuccess(const std::array<IStoreAssetPath*, N>& members) {
        return multiIsLoadResSuccess(Members(members.begin(), members.end()));
    }
    template <size_t N>
    static bool multiIsLoadResFinish(const std::array<IStoreAssetPath*, N>& members) {
        return multiIsLoadResFinish(Members(members.begin(), members.end()));
    }
    template <size_t N>
    static bool multiIsLoadResInProgress(const std::array<IStoreAssetPath*, N>& members) {
        return multiIsLoadResInProgress(Members(members.begin(), members.end()));
    }
    template <size_t N>
    static void multiCollectLoadResProgress(ReportProgressResult& result,
                                            const std::array<IStoreAssetPath*, N>& members) {
        multiCollectLoadResProgress(Members(members.begin(), members.end()), result);
    }

    engine::Routine loadRes() override { return multiLoadRes(loadResMembers()); }
    void freeRes() override { multiFreeRes(loadResMembers()); }
    void addLoadResRefCount() override { multiAddLoadResRefCount(loadResMembers()); }
    bool isLoadResSuccess() const override { return multiIsLoadResSuccess(loadResMembers()); }
    bool isLoadResFinish() const override { return multiIsLoadResFinish(loadResMembers()); }
    bool isLoadResInProgress() const override { return multiIsLoadResInProgress(loadResMembers()); }
    void collectLoadResProgress(ReportProgressResult& result) override {
        multiCollectLoadResProgress(loadResMembers(), result);
    }
    virtual Members storeAssetPathMembers() const = 0;  // every member (not read here)
    virtual Members loadResMembers() const = 0;         // the members the operations work on
};

// The component form of the composite.
class StoreAssetPathBase : public engine::Component, public IStoreAssetPath {
    BD_REFLECT_OBJECT(StoreAssetPathBase)
public:
    engine::Routine loadRes() override { return MultiStoreAssetPath::multiLoadRes(StoreAssetPathObjects()); }
    void freeRes() override { MultiStoreAssetPath::multiFreeRes(StoreAssetPathObjects()); }
    void addLoadResRefCount() override { MultiStoreAssetPath::multiAddLoadResRefCount(StoreAssetPathObjects()); }
    bool isLoadResSuccess() const override { return MultiStoreAssetPath::multiIsLoadResSuccess(StoreAssetPathObjects()); }
    bool isLoadResFinish() const override { return MultiStoreAssetPath::multiIsLoadResFinish(StoreAssetPathObjects()); }
    bool isLoadResInProgress() const override {
        return MultiStoreAssetPath::multiIsLoadResInProgress(StoreAssetPathObjects());
    }
    void collectLoadResProgress(ReportProgressResult& result) override {
        MultiStoreAssetPath::multiCollectLoadResProgress(StoreAssetPathObjects(), result);
    }
    virtual MultiStoreAssetPath::Members StoreAssetPathObjects() const = 0;
};

// Stands, on authored objects, for assets that are not loaded through the
// contract at all: loading is refused, the rest does nothing.
class StoreAssetPathInFolder : public engine::Component, public IStoreAssetPath {
    BD_REFLECT_OBJECT(StoreAssetPathInFolder)
public:
    // Throws NotSupportedException "loading functions not supported".
    engine::Routine loadRes() override;
    void freeRes() override {}
    void addLoadResRefCount() override {}
    bool isLoadResSuccess() const override { return false; }
    bool isLoadResFinish() const override { return false; }
    bool isLoadResInProgress() const override { return false; }
    void collectLoadResProgress(ReportProgressResult&) override {}
};

}  // namespace Zestrun
