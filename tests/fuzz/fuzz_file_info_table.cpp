// ReadFileInfoTable on arbitrary text: flags, never a crash; an accepted
// table's rows are delivery names, and cycles are found without looping.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "assets/bundles/FileInfoTable.h"
#include "engine/assets/Hash128.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = Zestrun::ReadFileInfoTable(text, "fuzz-phrase-16ch");
    for (const auto& row : result.table->rows) {
        if (!engine::IsDeliveryBundleName(row->assetBundleName)) std::abort();
        (void)row->dependencyNames();
        (void)result.table->LiesOnDependencyCycle(row->assetBundleName);
    }
    (void)Zestrun::FileInfoErrorText(result.flags);
    return 0;
}
