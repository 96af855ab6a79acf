#pragma once
// engine::ILayoutIgnorer — a component that can take its object out of its
// parent's layout group: with ignoreLayout on, the group neither counts nor
// places the object.

namespace engine {

class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace engine
