/*
 * Implements immediate-mode controls whose effect depends on the event of the current OnGui call.
 * Pass first finds the module that holds the state; Record then stores a draw in the Repaint
 * event, and PressOn gives the waiting press to a control in the Press event. Groups form a stack
 * of origins and clips, so each BeginGroup needs its EndGroup. Results go back to the caller,
 * which keeps the toggle and slider values between calls.
 */
#include "engine/render/gui/GUI.h"

#include <algorithm>
#include <cmath>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/app/Log.h"
#include "engine/render/RenderModule.h"

namespace engine {

namespace {

// The module while a GUI call may draw; null (logged once) otherwise.
RenderModule* Pass(const char* call) {
    RenderModule* m = RenderModule::Find();
    if (m && m->inGuiCall) return m;
    // The report flag lives in the module and is shared by all GUI calls, so the first stray call
    // silences the later ones.
    if (m && m->reportedOutside) return nullptr;
    if (m) m->reportedOutside = true;
    Log::Error(std::string("GUI::") + call + " is only for OnGui; the call does nothing");
    return nullptr;
}

// True when no component is NaN or infinite; PressOn relies on it to keep such a rect from taking
// the press.
bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// Adds a draw in the Repaint event and returns null in the others, so callers must test the result
// before setting extra fields. The pointer is good until the next draw is pushed, which may move
// the list.
GUIDraw* Record(RenderModule& m, GUIDrawKind kind, const Rect& rect, std::string_view text, std::string_view style,
                Texture2D* texture = nullptr) {
    if (m.event != GUIEventType::Repaint) return nullptr;
    GUIDraw d;
    d.kind = kind;
    d.rect = m.ToScreen(rect);
    d.clipped = m.ScreenClip(d.clip);
    d.text = std::string(text);
    d.style = std::string(style);
    d.texture = Ref<Texture2D>(texture);
    // The name is copied now, so the record still tells it if the texture is later renamed or
    // destroyed.
    d.textureName = texture ? texture->GetName() : std::string();
    m.draws.push_back(std::move(d));
    return &m.draws.back();
}

// The point of this press pass's press when it lands on `rect` (the first
// control under it takes it); none otherwise.
const Vector2* PressOn(RenderModule& m, const Rect& rect) {
    // Once pressUsed is set, controls called later get nothing, so with overlapping controls the
    // one called first wins.
    if (m.event != GUIEventType::Press || !m.press || m.pressUsed || !Finite(rect)) return nullptr;
    const Rect onScreen = m.ToScreen(rect);
    Rect clip;
    if (!onScreen.Contains(*m.press)) return nullptr;
    // A control's rect may reach beyond its group; a press on the part cut off must not count as a
    // hit.
    if (m.ScreenClip(clip) && !clip.Contains(*m.press)) return nullptr;
    m.pressUsed = true;
    return &*m.press;
}

}  // namespace

Matrix4x4 GUI::matrix() {
    RenderModule* m = RenderModule::Find();
    return m && m->inGuiCall ? m->matrix : Matrix4x4::identity;
}

void GUI::SetMatrix(const Matrix4x4& value) {
    if (RenderModule* m = Pass("SetMatrix")) m->matrix = value;
}

GUIEventType GUI::eventType() {
    RenderModule* m = RenderModule::Find();
    return m && m->inGuiCall ? m->event : GUIEventType::Ignore;
}

void GUI::BeginGroup(const Rect& rect, std::string_view text, std::string_view style) {
    RenderModule* m = Pass("BeginGroup");
    if (!m) return;
    // Recorded before the push, so the group's own rect is placed in its parent's space and cut by
    // the parent's clip.
    Record(*m, GUIDrawKind::Group, rect, text, style);
    const Vector2 parentOrigin = m->groups.empty() ? Vector2() : m->groups.back().origin;
    const Rect inGui(parentOrigin.x + rect.x, parentOrigin.y + rect.y, rect.width, rect.height);
    Rect clip = inGui;
    // The new clip is the overlap with the enclosing one. With an outer group (10,10,100,50) and
    // an inner rect (80,20,50,50), the inner rect sits at (90,30) and would reach (140,80), but
    // the clip ends at (110,60).
    if (!m->groups.empty()) {
        const Rect& outer = m->groups.back().clip;
        const float x0 = std::max(outer.xMin(), inGui.xMin()), y0 = std::max(outer.yMin(), inGui.yMin());
        const float x1 = std::min(outer.xMax(), inGui.xMax()), y1 = std::min(outer.yMax(), inGui.yMax());
        // With no overlap x1 falls below x0, or y1 below y0; taking the larger keeps the size at
        // zero instead of negative.
        clip = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }
    // The origin is the unclipped corner, so the contents keep their place when the group is
    // partly cut off.
    m->groups.push_back({inGui.position(), clip});
}

void GUI::EndGroup() {
    RenderModule* m = Pass("EndGroup");
    if (!m) return;
    if (m->groups.empty()) {
        Log::Error("GUI::EndGroup without a BeginGroup");
        return;
    }
    m->groups.pop_back();
}

void GUI::Box(const Rect& rect, std::string_view text, std::string_view style) {
    if (RenderModule* m = Pass("Box")) Record(*m, GUIDrawKind::Box, rect, text, style);
}

bool GUI::Button(const Rect& rect, std::string_view text, std::string_view style) {
    RenderModule* m = Pass("Button");
    if (!m) return false;
    Record(*m, GUIDrawKind::Button, rect, text, style);
    return PressOn(*m, rect) != nullptr;
}

void GUI::Label(const Rect& rect, std::string_view text, std::string_view style) {
    if (RenderModule* m = Pass("Label")) Record(*m, GUIDrawKind::Label, rect, text, style);
}

void GUI::DrawTexture(const Rect& rect, Texture2D* texture) {
    if (RenderModule* m = Pass("DrawTexture")) Record(*m, GUIDrawKind::Texture, rect, {}, {}, texture);
}

bool GUI::Toggle(const Rect& rect, bool value, std::string_view text, std::string_view style) {
    RenderModule* m = Pass("Toggle");
    if (!m) return value;
    // Records the state passed in. A flip is returned from the Press event, so it shows in a
    // repaint once the caller passes the new value back.
    if (GUIDraw* d = Record(*m, GUIDrawKind::Toggle, rect, text, style)) d->value = value ? 1.0f : 0.0f;
    return PressOn(*m, rect) ? !value : value;
}

float GUI::HorizontalSlider(const Rect& rect, float value, float left, float right, std::string_view style) {
    RenderModule* m = Pass("HorizontalSlider");
    // left may be the larger end, while std::clamp needs its bounds in order.
    const float lo = std::min(left, right), hi = std::max(left, right);
    float held = std::isnan(value) ? left : std::clamp(value, lo, hi);
    if (!m) return held;
    if (const Vector2* at = PressOn(*m, rect)) {
        const Rect onScreen = m->ToScreen(rect);
        // Measured in screen pixels, where the press lies, so the GUI matrix is accounted for; a
        // rect of zero width reads as the left end.
        const float t = onScreen.width > 0 ? std::clamp((at->x - onScreen.x) / onScreen.width, 0.0f, 1.0f) : 0.0f;
        // With left 10, right 0 and a press a quarter of the way across, this gives 10 + (-10) *
        // 0.25 = 7.5.
        held = left + (right - left) * t;
    }
    if (GUIDraw* d = Record(*m, GUIDrawKind::HorizontalSlider, rect, {}, style)) {
        d->value = held;
        d->left = left;
        d->right = right;
    }
    return held;
}

std::string GUI::TextArea(const Rect& rect, std::string_view text, std::string_view style) {
    if (RenderModule* m = Pass("TextArea")) Record(*m, GUIDrawKind::TextArea, rect, text, style);
    return std::string(text);
}

}  // namespace engine
