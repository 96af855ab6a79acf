/*
 * Runs a picture fetch from address check to decoded texture. Start creates the operation and
 * sends the request; Finish stores the texture, if any, and then marks the operation done.
 */
#include "profile/services/PictureDownload.h"

#include <span>
#include <utility>

#include "engine/net/HttpRequest.h"
#include "engine/net/Url.h"

bool PictureDownload::IsFetchable(const std::string& url) {
    const std::string scheme = engine::Url::Scheme(url);
    return scheme == "http" || scheme == "https";
}

std::shared_ptr<PictureDownload> PictureDownload::Start(std::string url) {
    std::shared_ptr<PictureDownload> download(new PictureDownload(std::move(url)));
    if (!IsFetchable(download->m_Url)) {
        download->SetDone();
        return download;
    }
    download->m_Request = engine::HttpRequest::Get(download->m_Url);
    download->m_Request->SetMaxBodyBytes(static_cast<int64_t>(engine::Texture2D::kMaxImageBytes));
    // The download owns the request, which holds this completion; a shared pointer here would keep
    // both alive after the last caller let go.
    const std::weak_ptr<PictureDownload> weak = download;
    download->m_Request->SetCompletion([weak](engine::HttpRequest& request) {
        if (const std::shared_ptr<PictureDownload> self = weak.lock()) self->Finish(request);
    });
    download->m_Request->Send();
    // Without an Application the request is done at once, its completion
    // not run: the download ends failed.
    if (!download->isDone() && download->m_Request->isDone()) download->Finish(*download->m_Request);
    return download;
}

PictureDownload::~PictureDownload() = default;

void PictureDownload::Finish(const engine::HttpRequest& request) {
    // Both the completion and Start can call this; the first outcome stays.
    if (isDone()) return;
    if (!request.isNetworkError() && !request.isHttpError()) {
        auto texture = std::make_shared<engine::Texture2D>();
        // The member is set only after a successful decode, so a refused body leaves it null.
        if (texture->LoadImage(std::span<const uint8_t>(request.data()))) m_Texture = std::move(texture);
    }
    SetDone();
}
