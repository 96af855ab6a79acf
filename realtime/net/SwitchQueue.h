#pragma once
// SwitchQueue<T> — hands items from one producing thread to one consuming
// thread with one short lock per batch.
//
// Two first-in first-out halves: the producer appends to one, the consumer
// drains the other. Switch (consumer, under the lock) exchanges them, so
// everything pushed so far becomes consumable while the producer goes on
// into the half the consumer has just drained. Push, Switch and Clear take
// the lock, each only for its append, exchange or clearing; Empty and Pop
// take none, because between two switches the producer never touches the
// consuming half. An item pushed during a drain is consumed after the next
// Switch, never in the drain under way.

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

template <class T>
class SwitchQueue {
public:
    explicit SwitchQueue(size_t capacity = 16) {
        mHalves[0].items.reserve(capacity);
        mHalves[1].items.reserve(capacity);
    }
    SwitchQueue(const SwitchQueue&) = delete;
    SwitchQueue& operator=(const SwitchQueue&) = delete;

    // Producer: appends `item`.
    void Push(T item) {
        std::lock_guard<std::mutex> guard(mLock);
        mProduceQueue->items.push_back(std::move(item));
    }
    // Producer: appends `item` unless the producing half already holds
    // `limit` items; false when it was dropped.
    bool TryPush(T item, size_t limit) {
        std::lock_guard<std::mutex> guard(mLock);
        if (mProduceQueue->items.size() >= limit) return false;
        mProduceQueue->items.push_back(std::move(item));
        return true;
    }
    // Consumer: makes everything pushed so far consumable.
    void Switch() {
        std::lock_guard<std::mutex> guard(mLock);
        std::swap(mProduceQueue, mConsumeQueue);
        // The half the producer now fills was drained by the consumer.
        mProduceQueue->items.clear();
        mProduceQueue->head = 0;
    }
    // Consumer: nothing left to Pop until the next Switch.
    bool Empty() const { return mConsumeQueue->head == mConsumeQueue->items.size(); }
    // Consumer: the head of the consuming half (only after Empty() is false).
    T Pop() { return std::move(mConsumeQueue->items[mConsumeQueue->head++]); }
    // Empties both halves.
    void Clear() {
        std::lock_guard<std::mutex> guard(mLock);
        for (Half& h : mHalves) {
            h.items.clear();
            h.head = 0;
        }
    }

private:
    struct Half {
        std::vector<T> items;  // in push order
        size_t head = 0;       // next item to pop
    };
    Half mHalves[2];
    Half* mProduceQueue = &mHalves[0];  // the producer's half (under mLock)
    Half* mConsumeQueue = &mHalves[1];  // the consumer's half (consumer only)
    std::mutex mLock;                   // guards which half is which, and the producer's half
};
