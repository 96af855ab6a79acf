#pragma once
// UIHorseLight — the marquee strip: one text label at a time scrolls from
// the bar's right edge to its left, with queues of pending and repeated
// messages.
//
// The strip (layoutParent) sits at x = -m_LayoutOffset; a label enters at
// offset -uiWidth and leaves once the offset has reached the label's own
// width (its preferred width, so a label is judged by its text before any
// layout pass). A strip that is a rect is moved through its anchored
// values, which the canvas update keeps. A new label starts only once the old one is gone: in that
// frame the oldest pending message gets the strip, else the next repeated
// one in turn. OnFrame does nothing while no label is on the strip, so a
// message waiting in a queue starts only when a label leaves.
//
// Labels are copies of movingLabelTemplate. When the template authored in
// the scene lies directly below the strip, OnCreated swaps it for an
// inactive copy kept out of the hierarchy view (so it never scrolls) and
// destroys the authored one. A negative movingSpeed is taken as 0.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/UIText.h"

class UIHorseLight : public engine::Component {
    BD_REFLECT_OBJECT(UIHorseLight)
public:
    engine::Ref<engine::UIText> movingLabelTemplate;       // template of one scrolling label
    engine::Ref<engine::Transform> layoutParent;           // the strip that moves; labels sit at its origin
    int32_t movingSpeed = 50;                              // pixels per second
    float uiWidth = 0;                                     // visible width of the bar, pixels
    std::vector<std::string> m_PendingMsg;                 // messages waiting their turn, oldest first
    std::vector<std::string> m_LoopMsg;                    // messages repeated in turn
    std::vector<engine::Ref<engine::UIText>> textObjectList;  // the label on the strip now (0 or 1)
    float m_LayoutOffset = 0;                              // the strip sits at x = -offset
    int32_t m_LoopMsgIndex = 0;                            // next repeated message

    // Starts a label with the text; false while a label is on the strip.
    bool PushToDisplayList(const std::string& msg);
    bool IsShowingMessage() const { return !textObjectList.empty(); }
    // Shows the text now or drops it.
    bool InsertInstMessage(const std::string& msg) { return PushToDisplayList(msg); }
    // Shows the text now or queues it; a looped text is also kept for repeats.
    void InsertMessage(const std::string& msg, bool bLoop);
    void CleanPendingMessage() { m_PendingMsg.clear(); }
    // Developer buttons.
    void testAddMsg() { InsertMessage("Single Message", false); }
    void testAddLoopMsg() { InsertMessage("Looped Message", true); }

    void OnCreated() override;
    void OnFrame() override;

private:
    // Puts the strip at that local position (a rect strip by its anchored values).
    static void Place(engine::Transform* strip, const engine::Vector3& local);
};
