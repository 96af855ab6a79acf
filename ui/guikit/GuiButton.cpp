/*
 * Turns touches, the mouse and a mapped input button into one pressed state per frame, and shows
 * it by swapping textures on a GUI element. OnFrame converts buttonRect to top-down pixels,
 * decides which finger holds the button, sets the edge flags that the GetButton queries read, and
 * then calls the handlers. lastFingerId carries the holder from one frame to the next. The edge
 * flags describe a single frame, so they have to be read before the next OnFrame. The static
 * layout functions convert between viewport units, base units and pixels.
 */
#include "ui/guikit/GuiButton.h"

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "ui/guikit/ViewPortFitting.h"
#include "ui/input/InputMapper.h"

using engine::Rect;
using engine::Vector2;

BD_REGISTER_TYPE(GuiButton)

void GuiButton::Reflect(engine::TypeBuilder<GuiButton>& type) {
    type.Base<engine::Component>()
        .Field("upTexture", &GuiButton::upTexture)
        .Field("downTexture", &GuiButton::downTexture)
        .Field("enableColor", &GuiButton::enableColor)
        .Field("disableTexture", &GuiButton::disableTexture)
        .Field("disableColor", &GuiButton::disableColor)
        .Field("buttonRect", &GuiButton::buttonRect)
        .Field("rectAnchor", &GuiButton::rectAnchor)
        .Field("guiTextureComponent", &GuiButton::guiTextureComponent)
        .Field("inputAxisName", &GuiButton::inputAxisName)
        .Field("swapUpDownTexture", &GuiButton::swapUpDownTexture)
        .Field("ignoreInput", &GuiButton::ignoreInput);
}

namespace guikit {

engine::Color Tint(const engine::Color& c) { return engine::Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a * 0.5f); }

Vector2 TopDown(const Vector2& p) { return Vector2(p.x, static_cast<float>(engine::Screen::height()) - p.y); }

// Viewport y grows upwards and base y downwards, hence ay - p.y. With centre (0.5, 0.5), scale
// (0.25, 0.125) and anchor 4, the result is x -120, y -40, width 240, height 80.
Rect AuthoringRect(const engine::Transform& element, int rectAnchor) {
    const engine::Vector3 p = element.position();
    const engine::Vector3 s = element.lossyScale();
    float ax = 0, ay = 0;
    GuiButton::anchorToScreenSpace(rectAnchor, ax, ay);
    const float bw = GuiButton::BASE_GUI_WIDTH, bh = GuiButton::BASE_GUI_HEIGHT;
    return Rect(static_cast<float>(engine::Mathf::RoundToInt((p.x - ax - 0.5f * s.x) * bw)),
                static_cast<float>(engine::Mathf::RoundToInt((ay - p.y - 0.5f * s.y) * bh)),
                static_cast<float>(engine::Mathf::RoundToInt(s.x * bw)),
                static_cast<float>(engine::Mathf::RoundToInt(s.y * bh)));
}

}  // namespace guikit

Rect GuiButton::getGUIRect() { return adjustViewPort::getGUIRect(BASE_GUI_WIDTH, BASE_GUI_HEIGHT); }

// Pixels per base unit on each axis: a fitted rectangle 1440 wide gives 1440 / 960 = 1.5.
Vector2 GuiButton::getGUIScale() {
    const Rect r = getGUIRect();
    return Vector2(r.width / static_cast<float>(BASE_GUI_WIDTH), r.height / static_cast<float>(BASE_GUI_HEIGHT));
}

Rect GuiButton::ScaleRect(const Rect& srcRect, const Rect& multiRect) {
    return adjustViewPort::ScaleRect(srcRect, multiRect, BASE_GUI_WIDTH, BASE_GUI_HEIGHT);
}

// Gives the anchor point in top-down pixels of the whole screen, not of the fitted rectangle. Code
// 5 is column 2, row 1, so it yields (w, h / 2). Code 0 and codes out of range yield (0, 0).
void GuiButton::anchorToOffset(int anchor, int& baseX, int& baseY) {
    baseX = 0;
    baseY = 0;
    if (anchor < 1 || anchor > 8) return;
    const int w = engine::Screen::width(), h = engine::Screen::height();
    const int col = anchor % 3, row = anchor / 3;
    baseX = col == 0 ? 0 : col == 1 ? w / 2 : w;
    baseY = row == 0 ? 0 : row == 1 ? h / 2 : h;
}

// The same codes in viewport units with y up, so the upper row has y 1. A code out of range leaves
// (0, 0), which is also the point of code 6.
void GuiButton::anchorToScreenSpace(int anchor, float& baseX, float& baseY) {
    static const float xs[9] = {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1};
    static const float ys[9] = {1, 1, 1, 0.5f, 0.5f, 0.5f, 0, 0, 0};
    baseX = 0;
    baseY = 0;
    if (anchor < 0 || anchor > 8) return;
    baseX = xs[anchor];
    baseY = ys[anchor];
}

Vector2 GuiButton::transformPoint(const Vector2& unscalePos, const Vector2& scaleVector, int anchor) {
    int ox = 0, oy = 0;
    anchorToOffset(anchor, ox, oy);
    return Vector2(unscalePos.x * scaleVector.x + static_cast<float>(ox),
                   unscalePos.y * scaleVector.y + static_cast<float>(oy));
}

// Undoes transformPoint when given the same scale and anchor: the offset comes off before the
// division. Both scale components must be non-zero.
Vector2 GuiButton::invTransformPoint(const Vector2& scalePos, const Vector2& scaleVector, int anchor) {
    int ox = 0, oy = 0;
    anchorToOffset(anchor, ox, oy);
    return Vector2((scalePos.x - static_cast<float>(ox)) / scaleVector.x,
                   (scalePos.y - static_cast<float>(oy)) / scaleVector.y);
}

// Scales first and then adds the anchor in pixels. On a 1920 x 1280 screen with scale 2 and anchor
// 4, (-120, -40, 240, 80) becomes (720, 560, 480, 160).
Rect GuiButton::transformRect(const Rect& r, const Vector2& s, int anchor) {
    int ox = 0, oy = 0;
    anchorToOffset(anchor, ox, oy);
    return Rect(r.x * s.x + static_cast<float>(ox), r.y * s.y + static_cast<float>(oy), r.width * s.x,
                r.height * s.y);
}

// Negates y to turn a downward offset into an upward one, and adds no anchor: (10, 20, 30, 40) at
// scale 2 gives (20, -40, 60, 80).
Rect GuiButton::ScaleRectToPixelInsert(const Rect& r, const Vector2& s) {
    return Rect(r.x * s.x, -(r.y * s.y), r.width * s.x, r.height * s.y);
}

// True only in the frame of the release. The frame count is an alternative to the time limit, so a
// quick tap still counts when a few slow frames take longer than half a second.
bool GuiButton::GetButtonPress() const {
    return buttonDownChange && !buttonDown && buttonUpInRect &&
           (engine::Time::realtimeSinceStartup() - buttonDownStartTime <= 0.5f || buttonDownFrame < 5);
}

void GuiButton::ShowState() {
    engine::GUITexture* e = guiTextureComponent.Get();
    if (!e) return;
    if (enabled()) {
        e->m_Texture = ShowingDown() ? downTexture : upTexture;
        e->m_Color = guikit::Tint(enableColor);
    } else {
        e->m_Texture = disableTexture;
        e->m_Color = guikit::Tint(disableColor);
    }
}

// ShowState reads enabled(), so the flag has to be set first.
void GuiButton::SetEnable(bool enableFlag) {
    SetEnabled(enableFlag);
    ShowState();
}

// The texture is stored in any case, but reaches the element only if the up picture is the one in
// view. The other texture setters follow the same rule.
void GuiButton::SetUpTexture(engine::Texture2D* t) {
    upTexture = t;
    if (enabled() && !ShowingDown() && guiTextureComponent) guiTextureComponent->m_Texture = upTexture;
}

void GuiButton::SetDownTexture(engine::Texture2D* t) {
    downTexture = t;
    if (enabled() && ShowingDown() && guiTextureComponent) guiTextureComponent->m_Texture = downTexture;
}

void GuiButton::SetDisableTexture(engine::Texture2D* t) {
    disableTexture = t;
    if (!enabled() && guiTextureComponent) guiTextureComponent->m_Texture = disableTexture;
}

void GuiButton::SetEnableColor(const engine::Color& c) {
    enableColor = c;
    if (enabled() && guiTextureComponent) guiTextureComponent->m_Color = guikit::Tint(c);
}

void GuiButton::SetDisableColor(const engine::Color& c) {
    disableColor = c;
    if (!enabled() && guiTextureComponent) guiTextureComponent->m_Color = guikit::Tint(c);
}

void GuiButton::SetSwapUpDownTexture(bool v) {
    if (v == swapUpDownTexture) return;
    swapUpDownTexture = v;
    // With v already stored, v == buttonDown is the opposite of ShowingDown, so the up texture is
    // chosen.
    if (guiTextureComponent) guiTextureComponent->m_Texture = v == buttonDown ? upTexture : downTexture;
}

// Ids count up from 1 and are not reused, so an old id cannot remove a later handler.
int GuiButton::AddButtonEvent(ButtonDownChangeDelegate handler) {
    m_Handlers.emplace_back(m_NextHandler, std::move(handler));
    return m_NextHandler++;
}

void GuiButton::RemoveButtonEvent(int id) {
    for (auto it = m_Handlers.begin(); it != m_Handlers.end(); ++it)
        if (it->first == id) {
            m_Handlers.erase(it);
            return;
        }
}

void GuiButton::FillButtonRect() { buttonRect = guikit::AuthoringRect(*transform(), rectAnchor); }

// The scale is written first because FillButtonRect reads it back, multiplied by the parents'
// scales. Under a parent scaled 1/960 in x, a 96-pixel texture becomes 0.1 of the viewport, which
// is 96 base units.
void GuiButton::FillTransformRectAndButtonRect() {
    if (!upTexture) return;
    engine::Vector3 s = transform()->localScale();
    s.x = static_cast<float>(upTexture->width());
    s.y = static_cast<float>(upTexture->height());
    transform()->SetLocalScale(s);
    FillButtonRect();
}

// Drops the hold without calling handlers. The toggle state is left alone, so it survives
// disabling and enabling.
void GuiButton::ClearState() {
    buttonUpInRect = false;
    buttonDown = false;
    buttonDownChange = false;
    lastFingerId = FINGERID_NONE;
}

void GuiButton::OnCreated() {
    // An element assigned beforehand wins; otherwise the one on the same object is used.
    if (!guiTextureComponent) guiTextureComponent = gameObject()->GetComponent<engine::GUITexture>();
    ClearState();
    toggleButtonDown = false;
    SetUseGuiLayout(false);
}

// A finger or mouse button still held from before has to press anew, because its hold is
// forgotten. A mapped button still held presses again on the next frame.
void GuiButton::OnEnabled() { ClearState(); }
void GuiButton::OnDisabled() { ClearState(); }

void GuiButton::OnFrame() {
    int found = FINGERID_NONE;
    bool releaseInside = false;
    if (!ignoreInput) {
        const Rect r = transformRect(buttonRect, getGUIScale(), rectAnchor);
        bool inside = false;
        const std::vector<engine::Touch> touches = engine::Input::touches();
        for (const engine::Touch& t : touches) {
            const Vector2 p = guikit::TopDown(t.position);
            // A touch has to begin inside the rectangle to take the button. After that it is
            // followed by its id with no position test, so sliding out keeps the button down and
            // sliding in from outside does not press it.
            const bool pressing = (t.phase == engine::TouchPhase::Began && r.Contains(p)) ||
                                  ((t.phase == engine::TouchPhase::Moved || t.phase == engine::TouchPhase::Stationary) &&
                                   t.fingerId == lastFingerId);
            if (pressing) {
                // The first new touch is taken, but the finger that already holds the button
                // overrides it wherever it stands in the list.
                if (found == FINGERID_NONE || t.fingerId == lastFingerId) found = t.fingerId;
            } else if ((t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) &&
                       t.fingerId == lastFingerId) {
                // The holder's release ends the scan and discards any new touch found earlier, so
                // the release shows up as a change in this frame.
                inside = r.Contains(p);
                found = FINGERID_NONE;
                break;
            }
        }
        // The mouse is read for a press only when there are no touches.
        if (touches.empty() && engine::Input::GetMouseButton(0)) {
            const Vector2 p = guikit::TopDown(engine::Input::mousePosition());
            if (((engine::Input::GetMouseButtonDown(0) && r.Contains(p)) || lastFingerId == FINGERID_MOUSE) &&
                (found == FINGERID_NONE || lastFingerId == FINGERID_MOUSE))
                found = FINGERID_MOUSE;
        } else if (engine::Input::GetMouseButtonUp(0) && lastFingerId == FINGERID_MOUSE) {
            inside = r.Contains(guikit::TopDown(engine::Input::mousePosition()));
            found = FINGERID_NONE;
        }
        if (!inputAxisName.empty() && InputMapper::GetButton(inputAxisName)) {
            releaseInside = inside;
            // A mapped button takes the hold only when no pointer has it, or keeps a hold it
            // already has.
            if (found == FINGERID_NONE || lastFingerId == FINGERID_INPUTAXIS) found = FINGERID_INPUTAXIS;
        } else {
            // A mapped button has no position, so letting it go counts as a release inside the
            // rectangle.
            releaseInside = inside || lastFingerId == FINGERID_INPUTAXIS;
            // This forces one released frame even if a pointer pressed in the same frame;
            // otherwise the hold would pass over without a change.
            if (lastFingerId == FINGERID_INPUTAXIS) found = FINGERID_NONE;
        }
    }
    // With ignoreInput set, found is still FINGERID_NONE here, so a held button is let go, counted
    // as released outside, and no handler is called.
    lastFingerId = found;
    const bool down = found != FINGERID_NONE;
    buttonDownChange = down != buttonDown;
    buttonDown = down;
    if (buttonDownChange) {
        if (guiTextureComponent) guiTextureComponent->m_Texture = ShowingDown() ? downTexture : upTexture;
        if (buttonDown) {
            buttonDownStartTime = engine::Time::realtimeSinceStartup();
            buttonDownFrame = 0;
            // The toggle flips on the press, not on the release.
            toggleButtonDown = !toggleButtonDown;
        } else {
            buttonUpInRect = releaseInside;
        }
        if (!ignoreInput) {
            // A handler may remove itself (or others): call a copy.
            const auto handlers = m_Handlers;
            // As the copy is walked, a handler removed during this round is still called in it,
            // and one added waits for the next change.
            for (const auto& [id, handler] : handlers)
                if (handler) handler(*this);
        }
    } else if (buttonDown) {
        // The press frame counts as 0. Pressed in frame 10 and released in frame 15, the button
        // reaches 4, which is still below the click limit of 5.
        ++buttonDownFrame;
    }
}
