/*
 * Reads the gift in a coroutine that checks the record, then the picture, then the rewards, and
 * stores both results only after all three succeeded.
 */
#include "profile/shop/FreeLoginGiftAgent.h"

#include <utility>

#include "profile/services/PictureDownload.h"
#include "profile/services/sections/SectionAgents.h"

engine::Routine FreeLoginGiftAgent::DoWork(std::any param, Callback callback) {
    // The routine is suspended while the picture loads; this reference in its frame keeps a shared
    // agent alive until the routine ends.
    const std::shared_ptr<DownloadDataAgentBase> keep = weak_from_this().lock();
    const auto done = [&callback](bool ok) {
        if (callback) callback(ok);
    };
    const std::shared_ptr<FreeLoginGiftData> record = server_sections::ReadSwitch<FreeLoginGiftData>(*this, param);
    if (!record) {
        done(false);
        co_return;
    }
    const std::shared_ptr<PictureDownload> picture = PictureDownload::Start(record->ImgUrl);
    co_yield picture;
    if (!picture->succeeded()) {
        done(false);
        co_return;
    }
    auto rewards = server_sections::ReadRows<FreeLoginGiftResourceData>(*this, std::any(JsonObject), "resourceDataList");
    if (!rewards || rewards->empty()) {
        done(false);
        co_return;
    }
    auto gift = std::make_shared<::FreeLoginGiftDataFormatted>();
    gift->m_FreeLoginGiftData = record;
    picture->Keep(gift->m_TextureOwner, gift->m_Texture);
    ResourceDataList = std::move(rewards);
    FreeLoginGiftDataFormatted = std::move(gift);
    // Both result members are set before this call, so the callback can already read them.
    done(true);
}
