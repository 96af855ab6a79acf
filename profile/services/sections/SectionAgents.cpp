/*
 * Turns sections of an already received reply into typed rows kept on the agents. Input passes
 * through ReadRows or ReadSwitch, a usable result is moved into the agent's field, and only then
 * does the callback get the outcome, so a listener told true can read the field at once. A failed
 * read leaves the field as it was.
 */
#include "profile/services/sections/SectionAgents.h"

#include <algorithm>

using server_sections::ReadRows;
using server_sections::ReadSwitch;

// Record is written with a leading :: because several agents have a field of the same name, which
// hides the type inside the class.
#define BD_SWITCH_SECTION_WORK(Agent, Record, Field)                \
    void Agent::DoWorkSync(std::any param, Callback callback) {     \
        std::shared_ptr<::Record> row = ReadSwitch<::Record>(*this, param); \
        const bool ok = row != nullptr;                             \
        if (ok) Field = std::move(row);                             \
        if (callback) callback(ok);                                 \
    }

BD_SWITCH_SECTION_AGENTS(BD_SWITCH_SECTION_WORK)
#undef BD_SWITCH_SECTION_WORK

namespace {

// Stores the rows when there is at least one; whether it did.
template <class List>
bool StoreRows(List&& rows, List& field) {
    if (!rows || rows->empty()) return false;
    field = std::move(rows);
    return true;
}

}  // namespace

engine::Routine DownloadNewTarvoAgent::DoWork(std::any param, Callback callback) {
    // If the agent is shared-owned, this keeps it alive until the routine ends, even when the
    // callback drops the last other owner.
    const std::shared_ptr<DownloadDataAgentBase> keep = weak_from_this().lock();
    const bool ok = StoreRows(ReadRows<NewTarvoData>(*this, param, "data"), NewTarvoDataList);
    if (callback) callback(ok);
    co_return;
}

void HorseLightAgent::DoWorkSync(std::any param, Callback callback) {
    const bool ok = StoreRows(ReadRows<::HorseLightData>(*this, param, "data"), horseLightData);
    if (callback) callback(ok);
}

engine::Routine DownloadDayGiftAgent::DoWork(std::any param, Callback callback) {
    const std::shared_ptr<DownloadDataAgentBase> keep = weak_from_this().lock();
    auto rows = ReadRows<DownloadDayGiftData>(*this, param, "daygift");
    // Rows are absent after a refused input; StoreRows below turns that into false.
    if (rows)
        std::stable_sort(rows->begin(), rows->end(), [](const auto& a, const auto& b) {
            if (a->Type != b->Type) return a->Type < b->Type;
            return a->Day < b->Day;
        });
    const bool ok = StoreRows(std::move(rows), DownloadDayGiftDataList);
    if (callback) callback(ok);
    co_return;
}
