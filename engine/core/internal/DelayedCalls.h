#pragma once
// Pending Invoke calls: a method name on a component, due at a game time.
//
// The frame's delayed-call phase runs the due ones in order of due time,
// then of request. A call requested during that phase waits for the next
// frame's phase even with delay 0, so a method that re-invokes itself
// cannot loop within one frame. Calls survive disabling and deactivation;
// destroying the component drops them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/Object.h"

namespace engine {
class Component;
}

namespace engine::detail {

class DelayedCalls {
public:
    void Add(Component* c, std::string name, double due);
    void Cancel(Component* c, const std::string* name);  // null name: all of c's
    bool Has(const Component* c, const std::string* name) const;
    void Run(double now);
    void Clear();

private:
    struct Call {
        Component* target;    // component whose method runs
        ObjectHandle handle;  // its liveness
        std::string name;     // registered method name
        double due;           // game time
        uint64_t seq;         // request order
    };
    std::vector<Call> m_Calls;  // pending, unordered
    std::vector<Call> m_Due;    // reused by Run
    uint64_t m_NextSeq = 1;
    bool m_Running = false;     // inside Run: new calls wait for the next frame
    std::vector<Call> m_Later;  // requested while running
};

}  // namespace engine::detail
