/*
 * Fits cameras and a GUI object to the screen by comparing the screen's shape with a base shape,
 * then filling the side that runs out first and deriving the other from it. The camera components
 * do this in OnBeforeCull, the scaling component in OnStarted and OnFrame, and each remembers the
 * screen size it last handled so that an unchanged screen costs only a comparison. The arena
 * classes add only their own registration here and run the inherited code.
 */
#include "ui/guikit/ViewPortFitting.h"

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using engine::Rect;

BD_REGISTER_TYPE(adjustViewPort)
BD_REGISTER_TYPE(adjustViewPort2)
BD_REGISTER_TYPE(adjustGUIElementSize)
BD_REGISTER_TYPE(Zestrun::adjustViewPort)
BD_REGISTER_TYPE(Zestrun::adjustViewPort2)
BD_REGISTER_TYPE(Zestrun::adjustGUIElementSize)

int adjustViewPort::bannerTopHeight = 0;

// The remembered screen size is not serialized, so a loaded component starts from 0 x 0 and fits
// itself at its first cull on a real screen.
void adjustViewPort::Reflect(engine::TypeBuilder<adjustViewPort>& type) {
    type.Base<engine::Component>()
        .Field("fillTexture", &adjustViewPort::fillTexture)
        .Field("lastScreenWidth", &adjustViewPort::lastScreenWidth, engine::NonSerialized)
        .Field("lastScreenHeight", &adjustViewPort::lastScreenHeight, engine::NonSerialized);
}
void adjustViewPort2::Reflect(engine::TypeBuilder<adjustViewPort2>& type) {
    type.Base<engine::Component>()
        .Field("lastScreenWidth", &adjustViewPort2::lastScreenWidth, engine::NonSerialized)
        .Field("lastScreenHeight", &adjustViewPort2::lastScreenHeight, engine::NonSerialized);
}
void adjustGUIElementSize::Reflect(engine::TypeBuilder<adjustGUIElementSize>& type) {
    type.Base<engine::Component>()
        .Field("prevScreenWidth", &adjustGUIElementSize::prevScreenWidth, engine::NonSerialized)
        .Field("prevScreenHeight", &adjustGUIElementSize::prevScreenHeight, engine::NonSerialized);
}
// The leading :: is needed: inside this member the plain name would mean the Zestrun class itself.
void Zestrun::adjustViewPort::Reflect(engine::TypeBuilder<Zestrun::adjustViewPort>& type) {
    type.Base<::adjustViewPort>();
}
void Zestrun::adjustViewPort2::Reflect(engine::TypeBuilder<Zestrun::adjustViewPort2>& type) {
    type.Base<::adjustViewPort2>();
}
void Zestrun::adjustGUIElementSize::Reflect(engine::TypeBuilder<Zestrun::adjustGUIElementSize>& type) {
    type.Base<::adjustGUIElementSize>();
}

// Cross-multiplying compares the aspects without rounding. For a 640 x 960 base and no band, a
// 1920 x 1080 screen gives (600, 0, 720, 1080), bars at the sides; a 1080 x 1920 screen gives (0,
// 150, 1080, 1620), bars above and below. Both base sides must be non-zero.
Rect adjustViewPort::getGUIRect(int baseWidth, int baseHeight) {
    const int w = engine::Screen::width(), h = engine::Screen::height(), t = bannerTopHeight;
    if (baseWidth * (h - t) < baseHeight * w) {
        const int width = baseWidth * (h - t) / baseHeight;
        return Rect(static_cast<float>((w - width) / 2), static_cast<float>(t), static_cast<float>(width),
                    static_cast<float>(h - t));
    }
    const int height = baseHeight * w / baseWidth;
    return Rect(0, static_cast<float>(t + (h - height - t) / 2), static_cast<float>(w), static_cast<float>(height));
}

// Scales base units to the size of multi but does not add multi.x or multi.y, so the result is
// relative to that area's corner: x 320 of a 640 base in a 720-wide area becomes 360.
Rect adjustViewPort::ScaleRect(const Rect& src, const Rect& multi, int baseWidth, int baseHeight) {
    const float bw = static_cast<float>(baseWidth), bh = static_cast<float>(baseHeight);
    return Rect(src.x * multi.width / bw, src.y * multi.height / bh, src.width * multi.width / bw,
                src.height * multi.height / bh);
}

void adjustViewPort::OnCreated() {
    // The band height is static, so creating any instance, the arena twin included, clears a
    // height set earlier.
    bannerTopHeight = 0;
    SetUseGuiLayout(false);
}

void adjustViewPort::OnBeforeCull(engine::Camera& camera) {
    const int w = engine::Screen::width(), h = engine::Screen::height(), t = bannerTopHeight;
    // Only the screen size is compared; a new band height alone does not cause a refit.
    if (w == lastScreenWidth && h == lastScreenHeight) return;
    Rect pixels;
    if ((h - t) * BASE_VIEWPORT_WIDTH < w * BASE_VIEWPORT_HEIGHT) {
        const int width = (h - t) * BASE_VIEWPORT_WIDTH / BASE_VIEWPORT_HEIGHT;
        lastGUIRect = Rect(static_cast<float>((w - width) / 2), static_cast<float>(t), static_cast<float>(width),
                           static_cast<float>(h - t));
        // Unlike lastGUIRect, camera pixels count y from the bottom, so starting at 0 leaves the
        // band free at the top.
        pixels = Rect(static_cast<float>((w - width) / 2), 0, static_cast<float>(width), static_cast<float>(h - t));
    } else {
        const int height = w * BASE_VIEWPORT_HEIGHT / BASE_VIEWPORT_WIDTH;
        lastGUIRect = Rect(0, static_cast<float>(t + (h - height - t) / 2), static_cast<float>(w),
                           static_cast<float>(height));
        pixels = Rect(0, static_cast<float>((h - height) / 2), static_cast<float>(w), static_cast<float>(height));
    }
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The camera takes its rectangle in fractions of the screen, not in pixels.
    camera.rect = Rect(pixels.x / fw, pixels.y / fh, pixels.width / fw, pixels.height / fh);
    lastScreenWidth = w;
    lastScreenHeight = h;
}

void adjustViewPort2::OnBeforeCull(engine::Camera& camera) {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (w == lastScreenWidth && h == lastScreenHeight) return;
    // The camera's own values are taken once, before the first change; taking them again after a
    // resize would multiply the ratio in twice.
    if (!takeCameraSetting) {
        oriFieldOfView = camera.fieldOfView;
        oriOrthographicSize = camera.orthographicSize;
        takeCameraSetting = true;
    }
    // Only a screen narrower than the base is corrected. With the 640 x 960 base, 1080 x 2400
    // gives 2400 * 640 / 1080 / 960, about 1.48, so a field of view of 60 becomes about 88.9.
    if (w * m_BaseHeight < h * m_BaseWidth) {
        const float ratio = static_cast<float>(h) * static_cast<float>(m_BaseWidth) / static_cast<float>(w) /
                            static_cast<float>(m_BaseHeight);
        camera.fieldOfView = oriFieldOfView * ratio;
        camera.orthographicSize = oriOrthographicSize * ratio;
    } else {
        // Restores the taken values, which matters when an earlier, narrower screen had enlarged
        // them.
        camera.fieldOfView = oriFieldOfView;
        camera.orthographicSize = oriOrthographicSize;
    }
    lastScreenWidth = w;
    lastScreenHeight = h;
}

void adjustGUIElementSize::recalcScreenSize() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    engine::Vector3 s = transform()->localScale();
    // The scale is in fractions of the screen, hence the extra division by the screen side on one
    // axis. At 1920 x 1080, x is 1080 / 640 / 1920 and y is 1 / 640; times the screen sides, both
    // give 1.6875 pixels per unit, so nothing is stretched. The z scale is kept.
    if (h * BASE_GUI_WIDTH < w * BASE_GUI_HEIGHT) {
        s.x = fh / static_cast<float>(BASE_GUI_HEIGHT) / fw;
        s.y = 1.0f / static_cast<float>(BASE_GUI_HEIGHT);
    } else {
        s.x = 1.0f / static_cast<float>(BASE_GUI_WIDTH);
        s.y = fw / static_cast<float>(BASE_GUI_WIDTH) / fh;
    }
    transform()->SetLocalScale(s);
    prevScreenWidth = w;
    prevScreenHeight = h;
}

void adjustGUIElementSize::OnStarted() {
    recalcScreenSize();
    // Must follow the fitting above, since a disabled component gets no more OnFrame calls to do
    // it.
    if (engine::Application::platform() == engine::RuntimePlatform::Android) SetEnabled(false);
}

void adjustGUIElementSize::OnFrame() {
    if (engine::Screen::width() != prevScreenWidth || engine::Screen::height() != prevScreenHeight) recalcScreenSize();
}
