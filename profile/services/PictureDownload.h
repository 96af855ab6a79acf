#pragma once
// PictureDownload — one picture fetched by GET and decoded into an
// engine::Texture2D, as an operation a routine waits on:
//
//     const auto picture = PictureDownload::Start(url);
//     co_yield picture;
//     if (picture->succeeded()) use(picture->texture());
//
// Rules it keeps:
// - Only http and https addresses are fetched (the scheme in any case).
//   Any other address (file:, data:, ftp:, one without a scheme) is a
//   failed download, done at once without a request: a picture address
//   comes from the server and must not make the game read local files.
//   Redirects stay within http and https (engine::HttpRequest's rule).
// - The body is capped at engine::Texture2D::kMaxImageBytes (4 MiB); a
//   larger one fails the transfer.
// - A network error, an HTTP error status, or a body Texture2D::LoadImage
//   refuses (not a PNG, cut, wider or taller than 4,096 pixels) is a
//   failed download: succeeded() false and no texture.
// - The texture belongs to whoever keeps it: a record that shows a picture
//   holds it through Keep (an owning pointer beside the Ref its readers
//   read), so the picture lives exactly as long as the record, and a Ref
//   taken from it reads none once the record is gone (never dangles).
// - Decoding runs on the main thread in the frame start where the transfer
//   ended; the operation is done from then on. Dropping the last pointer
//   before then aborts the transfer.
// Main thread only; needs a living engine::Application (without one the
// download is done at once, failed).

#include <memory>
#include <string>
#include <utility>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/AsyncOperation.h"

namespace engine {
class HttpRequest;
}

class PictureDownload : public engine::AsyncOperation {
public:
    // Whether `url` is an address pictures are fetched from (http or https).
    static bool IsFetchable(const std::string& url);

    // Starts fetching the picture at `url`; the operation to wait on.
    static std::shared_ptr<PictureDownload> Start(std::string url);
    ~PictureDownload() override;
    PictureDownload(const PictureDownload&) = delete;
    PictureDownload& operator=(const PictureDownload&) = delete;

    const std::string& url() const { return m_Url; }
    // Once done: true when the picture was fetched and decoded.
    bool succeeded() const { return m_Texture != nullptr; }
    // The decoded picture; null until done and after a failure.
    const std::shared_ptr<engine::Texture2D>& texture() const { return m_Texture; }
    // Hands the decoded picture to a record: `owner` keeps it alive and
    // `ref`, what the record's readers read, points at it. After a failure
    // both become none.
    void Keep(std::shared_ptr<engine::Texture2D>& owner, engine::Ref<engine::Texture2D>& ref) const {
        owner = m_Texture;
        ref = engine::Ref<engine::Texture2D>(owner.get());
    }

private:
    explicit PictureDownload(std::string url) : m_Url(std::move(url)) {}
    // Ends the download with the request's outcome.
    void Finish(const engine::HttpRequest& request);

    std::string m_Url;                              // the address asked for
    std::shared_ptr<engine::HttpRequest> m_Request; // the transfer while it runs
    std::shared_ptr<engine::Texture2D> m_Texture;   // the picture once decoded
};
