#pragma once
// PromoteCharAgent — reads the server section "promotechar" (a
// DownloadDataAgentBase in routine form; param: the section as a
// JSONObjectPtr, kept in JsonObject).
//
// Rules it keeps:
// - No "status" whose text is exactly "ok", or no rows in "data": calls
//   back false and stores nothing.
// - Each record's HintsUrl, when not empty, is downloaded through
//   PictureDownload (http and https only, its size limits), one after
//   another, each awaited before the next starts; a failed picture leaves
//   the record's iconImage none and is no error.
// - The records are stored in charInfoArray sorted by Index ascending,
//   equal indexes in row order, and it calls back true. They share one
//   allocation: a record held anywhere keeps the whole read alive.
// The input is outside input: any JSON gives true or false, never a throw.

#include <memory>
#include <vector>

#include "profile/services/agents/DownloadDataAgentBase.h"
#include "profile/services/sections/PromoteCharData.h"

class PromoteCharAgent : public DownloadDataAgentBase {
public:
    engine::Routine DoWork(std::any param, Callback callback) override;
    std::vector<std::shared_ptr<PromoteCharData>> charInfoArray;  // the records in Index order; empty until read
};
