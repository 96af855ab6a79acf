/*
 * Keeps download items in a hash set and computes the totals by walking that set on each call, so
 * no sum is cached. Both UnionWith forms go through Add, which drops empty pointers and repeats.
 */
#include "assets/arena/ReportProgressResult.h"

namespace Zestrun {

// The null test must come first, because the set's hash dereferences the item.
bool ReportProgressResult::Add(const Item& item) { return item && reportProgressSet.insert(item).second; }

bool ReportProgressResult::Contains(const Item& item) const { return item && reportProgressSet.count(item) != 0; }

void ReportProgressResult::UnionWith(const ReportProgressResult& other) {
    for (const Item& item : other.reportProgressSet) Add(item);
}

void ReportProgressResult::UnionWith(const std::vector<Item>& items) {
    for (const Item& item : items) Add(item);
}

int64_t ReportProgressResult::totalProgress() const {
    int64_t sum = 0;
    for (const Item& item : reportProgressSet) sum += item->progress();
    return sum;
}

int64_t ReportProgressResult::totalFileSize() const {
    int64_t sum = 0;
    for (const Item& item : reportProgressSet) sum += item->fileSize();
    return sum;
}

int32_t ReportProgressResult::fileFinishedCount() const {
    int32_t n = 0;
    for (const Item& item : reportProgressSet)
        if (item->progress() >= item->fileSize()) ++n;
    return n;
}

// 50 of 200 gives 0.25, while 0 of 0 skips the division and gives 1.
float ReportProgressResult::calcProgressRate(int64_t progress, int64_t fileSize) {
    if (progress < fileSize) return static_cast<float>(progress) / static_cast<float>(fileSize);
    return 1.0f;
}

}  // namespace Zestrun
