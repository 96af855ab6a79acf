#pragma once
// Zestrun::ImageDownloadAgent — fetches one picture (the http or https
// address in param, PictureDownload's rules) and calls back true with Image
// set, or false when the address is missing, the transfer failed or the
// body is no picture. There is no time-out beyond the transport's own.

#include <any>
#include <memory>

#include "backend/arena/AgentBase.h"
#include "engine/content/assets/Texture2D.h"

namespace Zestrun {

class ImageDownloadAgent : public AgentBase {
public:
    std::shared_ptr<engine::Texture2D> Image;  // the picture once fetched
    std::any SrcObject;                        // the caller's own object, carried for the callback

    engine::Routine DoWork(std::any param, Callback callback) override;
};

}  // namespace Zestrun
