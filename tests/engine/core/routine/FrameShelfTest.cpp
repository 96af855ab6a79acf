// The shelf routine frames are recycled on: blocks come back by size class,
// are always big enough for their whole class, and nothing is kept past the
// class's limit or after the shelf closes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/internal/FrameShelf.h"

using engine::detail::FrameShelf;

namespace {

// Writes every byte a request of `size` may use of its class's block, so an
// undersized block is reported by AddressSanitizer.
void FillClass(void* block, std::size_t size) {
    std::memset(block, 0xAB, FrameShelf::BlockBytes(FrameShelf::ClassOf(size)));
}

}  // namespace

TEST(FrameShelf, AGivenBlockComesBackForAnyRequestOfItsClassOnly) {
    FrameShelf shelf;
    void* a = shelf.Take(100);  // class 65..128
    shelf.Give(a, 100);
    EXPECT_EQ(shelf.Shelved(65), 1u);
    void* other = shelf.Take(129);  // the next class: a new block
    EXPECT_NE(other, a);
    void* again = shelf.Take(128);
    EXPECT_EQ(again, a);
    FillClass(again, 128);
    EXPECT_EQ(shelf.Shelved(100), 0u);
    shelf.Give(other, 129);
    shelf.Give(again, 128);
    shelf.Close();
}

TEST(FrameShelf, BlocksMadeWhileClosedStillFitTheirWholeClassWhenShelvedElsewhere) {
    FrameShelf ending;
    ending.Close();
    void* made = ending.Take(65);  // allocated while closed, at the class's full size
    FrameShelf open;
    open.Give(made, 65);
    void* reused = open.Take(128);
    EXPECT_EQ(reused, made);
    FillClass(reused, 128);
    open.Give(reused, 128);
    open.Close();
}

TEST(FrameShelf, WhatIsNotKeptGoesToTheHeap) {
    struct Case {
        const char* what;
        std::size_t size;
        bool close;
        std::size_t given;
        std::size_t kept;
    };
    const Case cases[] = {
        {"a class keeps at most its limit", 64, false, FrameShelf::kKeptPerClass + 3, FrameShelf::kKeptPerClass},
        {"above the largest class", FrameShelf::BlockBytes(FrameShelf::kClasses - 1) + 1, false, 2, 0},
        {"the largest class", FrameShelf::BlockBytes(FrameShelf::kClasses - 1), false, 2, 2},
        {"a closed shelf", 64, true, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameShelf shelf;
        if (c.close) shelf.Close();
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < c.given; ++i) blocks.push_back(shelf.Take(c.size));
        for (void* b : blocks) shelf.Give(b, c.size);
        EXPECT_EQ(shelf.Shelved(c.size), c.kept);
        shelf.Close();  // frees the kept ones (the leak check sees any left)
        EXPECT_EQ(shelf.Shelved(c.size), 0u);
    }
}

TEST(FrameShelf, AClosedShelfHandsOutNewBlocksAndKeepsNothing) {
    FrameShelf shelf;
    void* a = shelf.Take(200);
    shelf.Give(a, 200);
    shelf.Close();
    EXPECT_TRUE(shelf.closed());
    void* b = shelf.Take(200);
    FillClass(b, 200);
    shelf.Give(b, 200);
    EXPECT_EQ(shelf.Shelved(200), 0u);
    shelf.Give(nullptr, 200);  // nothing to free
}
