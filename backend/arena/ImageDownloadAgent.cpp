/*
 * Downloads one picture as a routine, stores its texture in the agent and then reports success or
 * failure.
 */
#include "backend/arena/ImageDownloadAgent.h"

#include <string>

#include "profile/services/PictureDownload.h"

namespace Zestrun {

engine::Routine ImageDownloadAgent::DoWork(std::any param, Callback callback) {
    // Holds the agent across the wait below.
    const std::shared_ptr<AgentBase> keep = weak_from_this().lock();
    // The pointer form yields null for another type instead of throwing.
    const std::string* url = std::any_cast<std::string>(&param);
    bool ok = false;
    if (url != nullptr) {
        const std::shared_ptr<PictureDownload> picture = PictureDownload::Start(*url);
        co_yield picture;
        ok = picture->succeeded();
        if (ok) Image = picture->texture();
    }
    if (callback) callback(ok);
}

}  // namespace Zestrun
