#pragma once
// Zestrun::QrDecoder — reads the text of a QR code in a camera frame.
//
// ZXing-C++ underneath, set for QR codes only, with automatic rotation off
// (the camera looks at the code the right way up; a rotated search would
// cost four decodes a frame). Frames are rows from the bottom, as the
// camera delivers them; the decoder reads them top down. One decoder per
// thread: it keeps no state between frames, but is never shared.

#include <optional>
#include <string>

#include "engine/render/CameraDevice.h"

namespace Zestrun {

class QrDecoder {
public:
    QrDecoder();
    virtual ~QrDecoder() = default;
    // The text of the QR code seen in the frame, or none. A frame whose
    // pixel count is not its width x height holds no code (never read past).
    virtual std::optional<std::string> Decode(const engine::CameraFrame& frame) const;

private:
    bool m_TryRotate = false;  // automatic rotation: off
};

}  // namespace Zestrun
