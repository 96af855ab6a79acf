/*
 * Exposes the draws kept in the render module and turns them into text lines. Both go through
 * draws(), so Describe reflects the list as it stands at the call.
 */
#include "engine/render/gui/GUIRecorder.h"

#include <cstdio>

#include "engine/render/RenderModule.h"

namespace engine {

const char* GUIDrawKindName(GUIDrawKind kind) {
    switch (kind) {
        case GUIDrawKind::Box: return "Box";
        case GUIDrawKind::Button: return "Button";
        case GUIDrawKind::Label: return "Label";
        case GUIDrawKind::Texture: return "Texture";
        case GUIDrawKind::Group: return "Group";
        case GUIDrawKind::Toggle: return "Toggle";
        case GUIDrawKind::HorizontalSlider: return "HorizontalSlider";
        case GUIDrawKind::TextArea: return "TextArea";
    }
    return "?";
}

const std::vector<GUIDraw>& GUIRecorder::draws() {
    // The result is a reference, so the empty list must outlive the call; without a module this
    // one is returned.
    static const std::vector<GUIDraw> kNone;
    RenderModule* m = RenderModule::Find();
    return m ? m->draws : kNone;
}

std::vector<std::string> GUIRecorder::Describe() {
    std::vector<std::string> out;
    for (const GUIDraw& d : draws()) {
        char buf[160];
        // %g keeps six significant digits, so 1234567 prints as 1.23457e+06 and nearby values may
        // read alike.
        std::snprintf(buf, sizeof buf, "%s rect=(%g,%g,%g,%g)", GUIDrawKindName(d.kind), d.rect.x, d.rect.y,
                      d.rect.width, d.rect.height);
        // Copied out at once, because the clip and value parts below reuse the buffer. Names,
        // styles and texts are appended as strings, so their length is not bound by it.
        std::string line = buf;
        if (d.clipped) {
            std::snprintf(buf, sizeof buf, " clip=(%g,%g,%g,%g)", d.clip.x, d.clip.y, d.clip.width, d.clip.height);
            line += buf;
        }
        if (!d.style.empty()) line += " style=" + d.style;
        if (d.kind == GUIDrawKind::Toggle || d.kind == GUIDrawKind::HorizontalSlider) {
            std::snprintf(buf, sizeof buf, " value=%g", d.value);
            line += buf;
        }
        if (d.kind == GUIDrawKind::Texture)
            line += " texture=" + (d.textureName.empty() ? std::string("(none)") : d.textureName);
        else
            line += " \"" + d.text + "\"";
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace engine
