#pragma once
// A loading-contract item whose load takes a set number of frames and which
// writes what happens to it into a shared journal.

#include <string>
#include <vector>

#include "assets/arena/IStoreAssetPath.h"
#include "engine/core/routine/Wait.h"

namespace arena_assets_test {

class ScriptedItem : public Zestrun::IStoreAssetPath {
public:
    ScriptedItem(std::string name, int frames, std::vector<std::string>* journal)
        : name(std::move(name)), frames(frames), journal(journal) {}

    engine::Routine loadRes() override { return Load(); }
    void freeRes() override {
        --count;
        journal->push_back("free " + name);
        if (throwOnFree) throw std::runtime_error("broken " + name);
    }
    void addLoadResRefCount() override { ++count; }
    bool isLoadResSuccess() const override { return loaded; }
    bool isLoadResFinish() const override { return loaded; }
    bool isLoadResInProgress() const override { return running; }
    void collectLoadResProgress(Zestrun::ReportProgressResult&) override { journal->push_back("collect " + name); }

    std::string name;                  // for the journal
    int frames;                        // frames the load waits (0: ends in its first step)
    std::vector<std::string>* journal; // shared record of events
    int count = 0;                     // references held
    bool loaded = false;
    bool running = false;
    bool throwOnFree = false;

private:
    engine::Routine Load() {
        ++count;
        journal->push_back("start " + name);
        running = frames > 0;
        for (int i = 0; i < frames; ++i) co_yield engine::WaitNextFrame{};
        running = false;
        loaded = true;
        journal->push_back("end " + name);
    }
};

}  // namespace arena_assets_test
