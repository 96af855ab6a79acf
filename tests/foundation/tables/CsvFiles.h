#pragma once
// Table files kept in memory for the CSV serializer tests: a writer and an
// opener over one map of file name to UTF-8 text.

#include <map>
#include <memory>
#include <string>

#include "foundation/tables/CSVSerializer.h"
#include "foundation/tables/CsvText.h"

namespace csvtest {

struct MemoryFiles {
    std::map<std::string, std::string> files;  // file name -> text
    int opened = 0;                             // files opened for reading

    CSVSerializer::FileCreateTextFunc Creator() {
        return [this](const std::string& name) {
            files[name].clear();
            return std::make_unique<StringCsvTextWriter>(&files[name]);
        };
    }
    // A missing file opens as no reader (the serializer reports it).
    CSVSerializer::FileOpenTextFunc Opener() {
        return [this](const std::string& name) -> std::unique_ptr<ICsvTextReader> {
            auto it = files.find(name);
            if (it == files.end()) return nullptr;
            ++opened;
            return std::make_unique<StringCsvTextReader>(it->second);
        };
    }
};

}  // namespace csvtest
