#pragma once
// Makes the stores' file reads fail the way a disk or a full descriptor
// table fails them (EIO, too many open files), while the file itself stays
// valid and writable; no file permission does that for a test run as root.

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/io/KeyValueText.h"
#include "engine/io/ReadFile.h"

namespace engine::testing {

class FailingReads {
public:
    explicit FailingReads(int code = EIO) : m_Code(code) {
        m_Previous = KeyValueText::SetFileReader(
            [this](const std::filesystem::path& path, std::string& contents, std::string* error) {
                ++m_Attempts;
                if (!m_Failing) return ReadFile(path, contents, error);
                contents.clear();
                if (error) *error = "cannot read " + path.string() + ": " + std::strerror(m_Code);
                return ReadStatus::Error;
            });
    }
    ~FailingReads() { KeyValueText::SetFileReader(std::move(m_Previous)); }
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;

    void SetFailing(bool failing) { m_Failing = failing; }
    int Attempts() const { return m_Attempts; }

private:
    int m_Code;                           // errno the failing reads report
    bool m_Failing = true;                // reads fail while set
    int m_Attempts = 0;                   // reads asked for so far
    KeyValueText::FileReader m_Previous;  // reader to put back
};

}  // namespace engine::testing
