/*
 * Turns object paths into simulated input and into readings of UI state. A press runs Find, then
 * ScreenRect for the aim point, then Locate for the checks and the raycast, and Aim adds the
 * logging; only then is anything queued with InputDriver. The blocking calls step the Application
 * until that queue is empty, while the Queue variants return at once. InvokeClick skips this route
 * and acts on the component itself. Read and DumpTree only gather state. Nothing is cached between
 * calls, so each path is looked up afresh.
 */
#include "engine/ui/UIDriver.h"

#include <cmath>
#include <cstdio>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/events/IPointerClickHandler.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/input/InputDriver.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIText.h"

namespace engine {

namespace {

// Persistent roots come first, then the scenes by index; Find takes the first match, so this order
// decides between roots of the same name.
std::vector<GameObject*> AllRoots() {
    std::vector<GameObject*> roots;
    for (GameObject* r : SceneManager::GetPersistentScene().GetRootGameObjects()) roots.push_back(r);
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        for (GameObject* r : SceneManager::GetSceneAt(i).GetRootGameObjects()) roots.push_back(r);
    return roots;
}

// Steps at least one frame, even with nothing pending. The guard gives up after 600 frames, which
// is 10 seconds at kFrameSeconds, so input that never drains cannot hang the caller.
void StepUntilProcessed() {
    int guard = 0;
    do {
        Application::StepFrame(UIDriver::kFrameSeconds);
    } while (InputDriver::pendingCount() > 0 && ++guard < 600);
}

// The group's interactable flag, and the control's own where there is one.
bool ReadInteractable(const GameObject* go) {
    if (const Selectable* s = go->GetComponent<Selectable>()) return s->IsInteractable();
    return CanvasGroup::EffectiveInteractable(go);
}

}  // namespace

GameObject* UIDriver::Find(const std::string& path) {
    std::string rest = path;
    if (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    const size_t slash = rest.find('/');
    // For "/Canvas/Panel/Close" this is "Canvas", and "Panel/Close" is looked up below it. Without
    // a slash, substr takes the whole string and the root itself is the answer.
    const std::string first = rest.substr(0, slash);
    for (GameObject* root : AllRoots()) {
        if (!root->IsAlive() || root->GetName() != first) continue;
        if (slash == std::string::npos) return root;
        // When the child is missing under this root the loop goes on, as another root of the same
        // name may have it.
        if (Transform* t = root->transform()->Find(rest.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

Rect UIDriver::ScreenRect(const GameObject* go) {
    const auto* rt = go ? dynamic_cast<const RectTransform*>(go->transform()) : nullptr;
    if (!rt) return Rect();
    Canvas* canvas = nullptr;
    // Climbs to the nearest enabled canvas, starting with the object itself; a disabled canvas is
    // passed over.
    for (const Transform* t = rt; t && !canvas; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) {
                canvas = c;
                break;
            }
    const Camera* cam = canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
    // Starting from infinities lets the first corner set all four bounds. The result is the box
    // around the corners, so a rotated rect gives a larger, upright one.
    float xmin = INFINITY, ymin = INFINITY, xmax = -INFINITY, ymax = -INFINITY;
    for (const Vector3& corner : rt->GetWorldCorners()) {
        // Without an event camera the world corners are taken as screen pixels already.
        const Vector3 p = cam ? cam->WorldToScreenPoint(corner) : corner;
        xmin = std::min(xmin, p.x);
        ymin = std::min(ymin, p.y);
        xmax = std::max(xmax, p.x);
        ymax = std::max(ymax, p.y);
    }
    return Rect::MinMaxRect(xmin, ymin, xmax, ymax);
}

UIReadout UIDriver::Read(const std::string& path) {
    UIReadout out;
    GameObject* go = Find(path);
    // The defaults go back with found false, and the optional fields stay empty, as they do for
    // components the object lacks.
    if (!go) return out;
    out.found = true;
    out.active = go->activeInHierarchy();
    out.alpha = CanvasGroup::EffectiveAlpha(go);
    out.interactable = ReadInteractable(go);
    if (const UIText* t = go->GetComponent<UIText>()) out.text = t->text();
    if (const Image* img = go->GetComponent<Image>()) {
        out.image = img->sprite() ? img->sprite()->GetName() : std::string();
        out.fill = img->fillAmount();
    } else if (const RawImage* raw = go->GetComponent<RawImage>()) {
        out.image = raw->texture() ? raw->texture()->GetName() : std::string();
    }
    if (const Graphic* g = go->GetComponent<Graphic>()) out.color = g->color();
    if (const Toggle* t = go->GetComponent<Toggle>()) out.on = t->isOn();
    out.screenRect = ScreenRect(go);
    return out;
}

// Here ok means that the point can be aimed at, not that the object would be hit: a covered object
// still succeeds, with the cover in hitPath.
UIPressResult UIDriver::Locate(const std::string& path) {
    UIPressResult r;
    GameObject* go = Find(path);
    if (!go) r.error = "no object at " + path;
    else if (!go->activeInHierarchy()) r.error = path + " is inactive";
    else if (!dynamic_cast<const RectTransform*>(go->transform())) r.error = path + " is not a UI object";
    if (r.error.empty()) {
        const Rect rect = ScreenRect(go);
        r.point = rect.center();
        // The far edges are excluded: at a width of 800, x = 799.5 is on the screen and x = 800 is
        // off. Writing the test as a negation also rejects a NaN centre, for which every
        // comparison is false.
        if (!(r.point.x >= 0 && r.point.y >= 0 && r.point.x < Screen::width() && r.point.y < Screen::height()))
            r.error = path + " lies off the screen";
    }
    if (!r.error.empty()) return r;
    r.ok = true;
    std::vector<RaycastResult> hits;
    // With no UI module the hit list stays empty and both paths in the result stay blank.
    if (const UIModule* ui = UIModule::Current()) ui->RaycastAll(r.point, hits);
    for (const RaycastResult& h : hits)
        if (GameObject* hit = h.gameObject.Get()) {
            r.hitPath = hit->GetPath();
            if (GameObject* handler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit))
                r.clickedPath = handler->GetPath();
            // Only the first hit whose object is still alive counts; what lies behind it would not
            // receive the click.
            break;
        }
    return r;
}

UIPressResult UIDriver::Aim(const std::string& path) {
    UIPressResult r = Locate(path);
    if (!r.ok) Log::Error("UIDriver: " + r.error);
    return r;
}

UIPressResult UIDriver::HitTest(const std::string& path) {
    UIPressResult r = Locate(path);
    if (!r.ok) return r;
    // Locate's success is withdrawn until the remaining checks pass, so the early returns below
    // report failure.
    r.ok = false;
    const GameObject* go = Find(path);
    if (!ReadInteractable(go)) {
        r.error = path + " is not interactable";
        return r;
    }
    // The topmost hit must be the object or a graphic inside it (a button's label).
    const GameObject* hit = r.hitPath.empty() ? nullptr : Find(r.hitPath);
    bool inside = false;
    // Climbs from the hit towards its root; meeting the target on the way means the hit is the
    // target or lies inside it.
    for (const Transform* t = hit ? hit->transform() : nullptr; t && !inside; t = t->parent())
        inside = t == go->transform();
    if (!inside) {
        r.error = path + " is covered by " + (r.hitPath.empty() ? std::string("nothing") : r.hitPath);
        return r;
    }
    r.ok = true;
    return r;
}

UIPressResult UIDriver::QueueClick(const std::string& path) {
    UIPressResult r = Aim(path);
    if (!r.ok) return r;
    // The move is queued ahead of the press so that the button goes down at the aimed point.
    InputDriver::MoveMouse(r.point);
    InputDriver::PressMouseButton(0);
    InputDriver::ReleaseMouseButton(0);
    return r;
}

UIPressResult UIDriver::QueueTap(const std::string& path, int fingerId) {
    UIPressResult r = Aim(path);
    if (!r.ok) return r;
    // The touch is ended only if its beginning was accepted.
    if (!InputDriver::BeginTouch(fingerId, r.point) || !InputDriver::EndTouch(fingerId, r.point)) {
        r.ok = false;
        r.error = "the tap was refused";
    }
    return r;
}

UIPressResult UIDriver::Click(const std::string& path) {
    UIPressResult r = QueueClick(path);
    if (r.ok) StepUntilProcessed();
    return r;
}

UIPressResult UIDriver::Tap(const std::string& path, int fingerId) {
    UIPressResult r = QueueTap(path, fingerId);
    if (r.ok) StepUntilProcessed();
    return r;
}

UIPressResult UIDriver::Drag(const std::string& path, const Vector2& delta, int steps) {
    UIPressResult r = Aim(path);
    if (!r.ok) return r;
    // Zero or negative steps become one, which also keeps the division below valid.
    steps = std::max(1, steps);
    InputDriver::MoveMouse(r.point);
    InputDriver::PressMouseButton(0);
    StepUntilProcessed();
    for (int i = 1; i <= steps; ++i) {
        // Each position is measured from the start point, so rounding does not add up and the last
        // move lands on the full delta. A delta of (100, 0) in 5 steps gives offsets of 20, 40,
        // 60, 80 and 100. Stepping after each move lets the UI see the positions in between.
        InputDriver::MoveMouse(r.point + delta * (static_cast<float>(i) / static_cast<float>(steps)));
        StepUntilProcessed();
    }
    InputDriver::ReleaseMouseButton(0);
    StepUntilProcessed();
    return r;
}

void UIDriver::PressKey(KeyCode key) {
    InputDriver::PressKey(key);
    InputDriver::ReleaseKey(key);
    StepUntilProcessed();
}

void UIDriver::Type(const std::string& text) { InputDriver::TypeText(text); }

bool UIDriver::InvokeClick(const std::string& path) {
    GameObject* go = Find(path);
    if (go) {
        // A button takes precedence when an object has both, and its own Press decides the result.
        if (Button* b = go->GetComponent<Button>()) return b->Press();
        if (Toggle* t = go->GetComponent<Toggle>()) {
            // SetIsOn does not check these itself, so they are tested here as InternalToggle does
            // for real clicks. A refusal returns false without logging.
            if (!t->isActiveAndEnabled() || !t->IsInteractable()) return false;
            t->SetIsOn(!t->isOn());
            return true;
        }
    }
    Log::Error("UIDriver: no button or toggle at " + path);
    return false;
}

namespace {

void DumpObject(const GameObject* go, std::vector<std::string>& out) {
    // Returning here leaves out the whole subtree, since the children are visited only at the end.
    if (!go->IsAlive() || !go->activeInHierarchy()) return;
    char buf[64];
    // Only the short numeric parts go through the fixed buffer; paths and texts of any length are
    // appended to the string.
    std::snprintf(buf, sizeof buf, " alpha=%.2f interactable=", CanvasGroup::EffectiveAlpha(go));
    std::string line = go->GetPath() + buf;
    bool interactable = CanvasGroup::EffectiveInteractable(go);
    if (const Selectable* s = go->GetComponent<Selectable>()) interactable = s->IsInteractable();
    line += interactable ? "true" : "false";
    if (const UIText* t = go->GetComponent<UIText>()) {
        // Typed text is never logged: a field's label shows only its length.
        bool typed = false;
        // The field that owns a label sits on the same object or above it, so all ancestors are
        // searched. Only the field's textComponent is hidden; other texts inside a field, such as
        // a hint, are printed in full.
        for (const Transform* p = go->transform(); p && !typed; p = p->parent())
            for (const InputField* f : p->gameObject()->GetComponents<InputField>())
                if (f->textComponent() == t) typed = true;
        if (typed)
            line += " text=<" + std::to_string(InputField::CodePointCount(t->text())) + " code points>";
        else
            line += " text=\"" + t->text() + "\"";
    }
    if (const InputField* f = go->GetComponent<InputField>())
        line += " input=<" + std::to_string(InputField::CodePointCount(f->text())) + " code points>";
    if (const Toggle* t = go->GetComponent<Toggle>()) line += std::string(" on=") + (t->isOn() ? "true" : "false");
    if (const Slider* s = go->GetComponent<Slider>()) {
        std::snprintf(buf, sizeof buf, " value=%.2f", static_cast<double>(s->value()));
        line += buf;
    }
    if (const Scrollbar* s = go->GetComponent<Scrollbar>()) {
        std::snprintf(buf, sizeof buf, " value=%.2f size=%.2f", static_cast<double>(s->value()),
                      static_cast<double>(s->size()));
        line += buf;
    }
    if (const ScrollRect* s = go->GetComponent<ScrollRect>()) {
        const Vector2 p = s->normalizedPosition();
        std::snprintf(buf, sizeof buf, " position=(%.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y));
        line += buf;
    }
    // Added before the children are visited, which puts each parent ahead of its descendants.
    out.push_back(line);
    for (size_t i = 0; i < go->transform()->childCount(); ++i) DumpObject(go->transform()->GetChild(i)->gameObject(), out);
}

}  // namespace

std::vector<std::string> UIDriver::DumpTree() {
    std::vector<std::string> out;
    // A root that passes is dumped in full, including active objects that are outside its canvas.
    for (GameObject* root : AllRoots())
        if (root->GetComponentInChildren<Canvas>()) DumpObject(root, out);
    return out;
}

}  // namespace engine
