#pragma once
// Zestrun::IReportProgress and Zestrun::ReportProgressResult — download
// items and the collector that sums them for a loading screen.
//
// A collector holds each item once by the items' own equality (one item per
// bundle, whichever reference produced it), and asks every item anew at each
// read, so the sums follow downloads that are still running.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Zestrun {

class IReportProgress {
public:
    virtual ~IReportProgress() = default;
    virtual int64_t progress() const = 0;  // bytes done
    virtual int64_t fileSize() const = 0;  // bytes in all
    // Equality decides which items a collector holds once; Hash agrees with it.
    virtual bool Equals(const IReportProgress& other) const = 0;
    virtual size_t Hash() const = 0;
};

class ReportProgressResult {
public:
    using Item = std::shared_ptr<IReportProgress>;

    // True when the item was not held yet. An empty pointer is refused.
    bool Add(const Item& item);
    bool Contains(const Item& item) const;
    void Clear() { reportProgressSet.clear(); }
    void UnionWith(const ReportProgressResult& other);
    void UnionWith(const std::vector<Item>& items);

    int64_t totalProgress() const;  // sum of progress over the items
    int64_t totalFileSize() const;  // sum of fileSize over the items
    int32_t fileCount() const { return static_cast<int32_t>(reportProgressSet.size()); }
    // Items whose progress has reached their size.
    int32_t fileFinishedCount() const;
    // totalProgress / totalFileSize while below 1, else exactly 1 (an empty
    // collector reports 1).
    float progressRate() const { return calcProgressRate(totalProgress(), totalFileSize()); }
    static float calcProgressRate(int64_t progress, int64_t fileSize);

private:
    struct ItemHash {
        size_t operator()(const Item& item) const { return item->Hash(); }
    };
    struct ItemEqual {
        bool operator()(const Item& a, const Item& b) const { return a->Equals(*b); }
    };

public:
    std::unordered_set<Item, ItemHash, ItemEqual> reportProgressSet;  // the items, each once
};

}  // namespace Zestrun
