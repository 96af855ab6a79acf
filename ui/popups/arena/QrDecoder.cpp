#include "ui/popups/arena/QrDecoder.h"

// ZXing 1.4 gives text() as UTF-8 only with this set (and warns otherwise).
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace Zestrun {

QrDecoder::QrDecoder() = default;

std::optional<std::string> QrDecoder::Decode(const engine::CameraFrame& frame) const {
    if (frame.width < 1 || frame.height < 1) return std::nullopt;
    if (frame.pixels.size() != static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height))
        return std::nullopt;
    const int rowBytes = frame.width * 4;
    // The last row first, stepping back a row at a time: the picture top down.
    const auto* bytes = reinterpret_cast<const uint8_t*>(frame.pixels.data());
    const ZXing::ImageView view(bytes + static_cast<size_t>(frame.height - 1) * static_cast<size_t>(rowBytes),
                                frame.width, frame.height, ZXing::ImageFormat::RGBX, -rowBytes);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryRotate(m_TryRotate);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return std::nullopt;
    return result.text();
}

}  // namespace Zestrun
