#pragma once
// OfflineConfigAgent — what the two offline configuration agents share: the
// routine that reads one file of the streaming assets and hands its
// document's table to the agent.
//
// The file is the Base64 text of the UTF-8 bytes of a JSON document without
// a signed envelope; white space between the Base64 characters is skipped.
// The routine (param: the file's location as text: a path, or a URL for
// assets inside a package) reads it with the platform's HTTP client, decodes
// and parses it, requires "status" "ok" and then lets the agent read its
// table. A missing file, a text that is not Base64, bytes that are no JSON
// document, another status or a table without rows call back false; a text
// that is not Base64 or not JSON logs the reason at error level.

#include <string>
#include <string_view>

#include "profile/services/agents/DownloadDataAgentBase.h"

class OfflineConfigAgent : public DownloadDataAgentBase {
public:
    engine::Routine DoWork(std::any param, Callback callback) override;

    // What the routine does with the file's bytes once read: decode, parse,
    // check the status and read the table. True when the agent stored its list.
    bool ReadFileText(std::string_view bytes);

    // The URL the routine reads for a location: a URL as it is, a path as
    // a file: URL of its absolute form.
    static std::string LocationUrl(const std::string& location);

protected:
    // Reads the agent's table of a document whose status is "ok" and stores
    // it when it has rows; false (nothing stored) otherwise.
    virtual bool ReadTable(const JSONObjectPtr& document) = 0;
};
