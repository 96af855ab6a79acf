#pragma once
// engine::AsyncOperation — an engine operation that completes over frames
// (a background scene load, an HTTP request, an asset load).
//
// Routines wait for one by yielding it (as a std::shared_ptr); the
// scheduler polls isDone() once per frame in the routine phase. Modules
// derive their own operations and report progress in [0, 1]. Game code
// makes its own wait objects ("while loading") the same way: a subclass
// that only overrides isDone() keeps the routine suspended until it turns
// true. An exception from isDone() is logged with the host's path and ends
// that routine only.

#include <memory>

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    // True once the operation has finished (with or without success).
    virtual bool isDone() const { return m_Done; }
    // Progress in [0, 1].
    virtual float progress() const { return m_Progress; }

protected:
    // For derived operations: record progress and completion.
    void SetProgress(float value) { m_Progress = value; }
    void SetDone() {
        m_Done = true;
        m_Progress = 1.0f;
    }

private:
    float m_Progress = 0.0f;  // last reported progress
    bool m_Done = false;      // finished
};

}  // namespace engine
