#include "engine/ui/UIModule.h"

#include <algorithm>

#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/internal/World.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"

namespace engine {

void RegisterUITypes() {
    // Taking each type links its registration, so content can name it.
    TypeOf<RectTransform>();
    TypeOf<Canvas>();
    TypeOf<CanvasScaler>();
    TypeOf<CanvasGroup>();
    TypeOf<Graphic>();
    TypeOf<Image>();
    TypeOf<RawImage>();
    TypeOf<UIText>();
    TypeOf<Mask>();
    TypeOf<GraphicRaycaster>();
    TypeOf<EventSystem>();
    TypeOf<StandaloneInputModule>();
    TypeOf<Selectable>();
    TypeOf<Button>();
    TypeOf<Toggle>();
    TypeOf<ToggleGroup>();
    TypeOf<Slider>();
    TypeOf<Scrollbar>();
    TypeOf<ScrollRect>();
    TypeOf<InputField>();
    TypeOf<LayoutElement>();
    TypeOf<HorizontalLayoutGroup>();
    TypeOf<VerticalLayoutGroup>();
    TypeOf<GridLayoutGroup>();
    TypeOf<ContentSizeFitter>();
    ContentLoader::RegisterTransformKey("rect", *TypeOf<RectTransform>());
}

UIModule::UIModule() : EngineModule(ModuleOrder::UI), m_Layout(std::make_unique<LayoutRebuilder>()) { RegisterUITypes(); }

UIModule::~UIModule() = default;

UIModule* UIModule::Current() { return Application::Current() ? Application::GetModule<UIModule>() : nullptr; }

UIModule* UIModule::Obtain() {
    if (UIModule* m = Current()) return m;
    Application* app = Application::Current();
    if (!app || Application::hasQuit()) return nullptr;
    try {
        return &app->AddModule<UIModule>();
    } catch (const InvalidOperationException&) {
        return nullptr;  // the Application is ending
    }
}

Vector2 UIModule::ScreenSize() {
    return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

float UIModule::ScreenDpi() { return Screen::dpi(); }

namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
    for (const Ref<T>& r : list)
        if (r.Get() == item) return;
    list.emplace_back(item);
    std::stable_sort(list.begin(), list.end(), [](const Ref<T>& a, const Ref<T>& b) {
        return a.Get() && b.Get() && a.Get()->creationOrder() < b.Get()->creationOrder();
    });
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T* item) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return !r || r.Get() == item; }),
               list.end());
}

template <class T>
std::vector<T*> Living(const std::vector<Ref<T>>& list) {
    std::vector<T*> out;
    out.reserve(list.size());
    for (const Ref<T>& r : list)
        if (T* t = r.Get()) out.push_back(t);
    return out;
}

}  // namespace

// A canvas enabled or disabled changes what raycasts into its root's tree
// see (a canvas put above a root canvas makes a new root, which its
// raycasters notice by their canvas's root).
void UIModule::RegisterCanvas(Canvas* canvas) {
    AddOnce(m_Canvases, canvas);
    MarkRaycastChanged(canvas);
}
void UIModule::UnregisterCanvas(Canvas* canvas) {
    RemoveFrom(m_Canvases, canvas);
    m_TreeWatches.erase(canvas);
    MarkRaycastChanged(canvas);
}
void UIModule::MarkRaycastChanged(Canvas* nearest) {
    if (nearest) nearest->rootCanvas()->SetTreeRaycastVersion(++m_TreeRaycastSerial);
}
void UIModule::RegisterRaycaster(GraphicRaycaster* r) {
    AddOnce(m_Raycasters, r);
    MarkRaycastChanged();
}
void UIModule::UnregisterRaycaster(GraphicRaycaster* r) {
    RemoveFrom(m_Raycasters, r);
    MarkRaycastChanged();
}
void UIModule::RegisterGroup(CanvasGroup* group) {
    AddOnce(m_Groups, group);
    MarkRaycastChanged();
}
void UIModule::UnregisterGroup(CanvasGroup* group) {
    RemoveFrom(m_Groups, group);
    MarkRaycastChanged();
}

uint64_t UIModule::RaycastStateKey() const {
    // FNV-1a over the values; a change of any of them changes the key.
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (i * 8)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    mix(m_RaycastVersion);
    // Each raycaster's cache made current: its count of builds and
    // refreshes moves only when a rect it can hit may have moved. A world or
    // camera root is seen through its event camera, which is read at every
    // raycast: its moves count too. A unit or a head bar canvas without a
    // raycaster moving in the 3D world changes neither.
    for (const Ref<GraphicRaycaster>& r : m_Raycasters)
        if (GraphicRaycaster* raycaster = r.Get()) {
            mix(raycaster->Revalidate(*this));
            const Canvas* own = raycaster->canvas();
            const Camera* eye = own ? own->rootCanvas()->eventCamera() : nullptr;
            mix(eye ? eye->transform()->worldChangeStamp() : 0);
        }
    for (const Ref<CanvasGroup>& r : m_Groups)
        if (const CanvasGroup* g = r.Get()) mix((g->m_BlocksRaycasts ? 1u : 0u) | (g->m_IgnoreParentGroups ? 2u : 0u));
    for (const Ref<Canvas>& r : m_Canvases)
        if (const Canvas* c = r.Get()) {
            mix(static_cast<uint64_t>(static_cast<uint32_t>(c->m_SortingOrder)));
            mix(static_cast<uint64_t>(c->renderMode()));
            mix(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(c->worldCamera())));
            mix(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(c->eventCamera())));
        }
    return h;
}
std::vector<Canvas*> UIModule::Canvases() const { return Living(m_Canvases); }
std::vector<GraphicRaycaster*> UIModule::Raycasters() const { return Living(m_Raycasters); }

void UIModule::RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results) const {
    results.clear();
    for (GraphicRaycaster* r : Raycasters())
        if (r->isActiveAndEnabled()) r->Raycast(screenPoint, results);
    SortRaycastResults(results);
}

void UIModule::MarkDirty(Graphic* graphic) { m_Dirty.emplace_back(graphic); }

void UIModule::OnSceneLoaded(Scene scene, LoadSceneMode mode) {
    (void)mode;
    for (GameObject* root : scene.GetRootGameObjects())
        if (auto* rt = dynamic_cast<RectTransform*>(root->transform())) rt->Apply();
}

void UIModule::CanvasUpdate() {
    // Root canvases: scalers first, then the root rect over the screen.
    // The trees below are applied again only when something may have
    // changed them (see the header). Game code run from here (scalers,
    // mesh builders) that throws is logged with its object's path and the
    // rest of the update goes on.
    // Each root canvas asks of its own tree (and the objects above it):
    // a 3D object moving elsewhere places no canvas tree again.
    bool applied = false;
    std::vector<RectTransform*> subtrees;
    for (Canvas* canvas : Canvases()) {
        if (!canvas->IsAlive() || !canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        for (CanvasScaler* scaler : canvas->gameObject()->GetComponents<CanvasScaler>())
            if (scaler->enabled()) detail::World::Guarded(scaler, "CanvasScaler::Handle", [scaler] { scaler->Handle(); });
        TreeWatch& watch = m_TreeWatches[canvas];
        const bool reapply = !m_Applied || watch.ChangedSince(canvas->transform(), m_AppliedStamp, m_AppliedHierarchy);
        applied = applied || reapply;
        // A change inside the tree alone (a label moving) places again only
        // the subtrees under what changed: the rest would be placed where it is.
        if (reapply && m_Applied &&
            watch.ChangedSubtrees(canvas->transform(), m_AppliedStamp, m_AppliedHierarchy, subtrees)) {
            canvas->UpdateRootRect(false);
            for (RectTransform* rt : subtrees) rt->Apply();
            continue;
        }
        canvas->UpdateRootRect(reapply);
    }
    if (applied) ++m_TreeApplies;
    m_Applied = true;
    m_Layout->Update();
    // Only marked graphics rebuild. A graphic that died or went inactive
    // keeps its mark cleared: enabling it marks it again.
    std::vector<Ref<Graphic>> dirty;
    dirty.swap(m_Dirty);
    for (const Ref<Graphic>& ref : dirty) {
        Graphic* g = ref.Get();
        if (!g || !g->isDirty()) continue;
        if (!g->isActiveAndEnabled()) continue;
        detail::World::Guarded(g, "OnPopulateMesh", [g] { g->Rebuild(); });
        ++m_MeshBuilds;
    }
    m_AppliedStamp = Transform::LastStamp();
    m_AppliedHierarchy = Transform::LastHierarchyStamp();
}

}  // namespace engine
