/*
 * Reads the month and member card switches through one shared template, which differs between the
 * two agents only in the row type and the field it fills.
 */
#include "profile/shop/CardAgents.h"

#include <utility>

#include "profile/services/sections/SectionAgents.h"

namespace {

// Writes to the agent's own field by reference, and does so before the callback runs.
template <class Row>
void ReadCard(DownloadDataAgentBase& agent, const std::any& param, std::shared_ptr<Row>& kept,
              const DownloadDataAgentBase::Callback& callback) {
    std::shared_ptr<Row> row = server_sections::ReadSwitch<Row>(agent, param);
    const bool ok = row != nullptr;
    if (ok) kept = std::move(row);
    if (callback) callback(ok);
}

}  // namespace

void MonthCardAgent::DoWorkSync(std::any param, Callback callback) { ReadCard(*this, param, MonthCardData, callback); }
void MemberCardAgent::DoWorkSync(std::any param, Callback callback) { ReadCard(*this, param, MemberCardData, callback); }
