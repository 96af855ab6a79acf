/*
 * Declares six separate interfaces, each with one callback taking the same event data type. They
 * share no base class, so a component can implement just the ones it needs. Each also carries its
 * callback's name and its disabled-component rule as compile-time constants, which code templated
 * on the interface can read without an instance.
 */
#pragma once
// Pointer notifications of the UI event system. They reach only enabled
// components: a disabled control ignores the pointer.

namespace engine {

// A forward declaration is enough because the callbacks only take a reference; a handler that
// reads the data needs the full definition.
class PointerEventData;  // engine/ui: position, press, button, drag state

class IPointerDownHandler {
public:
    // The zone handlers set this same constant to true.
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnPointerDown";
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnPointerUp";
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnPointerClick";
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnBeginDrag";
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnDrag";
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnEndDrag";
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace engine
