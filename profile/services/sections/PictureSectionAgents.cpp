/*
 * Turns section rows into records with their pictures attached, one routine per section. Each
 * routine takes a shared hold on its agent, parses the rows, then suspends for each download in
 * turn. Results are gathered in locals and put into the agent's public member just before the
 * callback reports true, so a failed run leaves that member as it was. The routines differ in what
 * a failed picture costs: a row, a blank texture or the whole section.
 */
#include "profile/services/sections/PictureSectionAgents.h"

#include <algorithm>
#include <utility>

#include "profile/services/CheckAppInstalledPlugIn.h"
#include "profile/services/PictureDownload.h"
#include "profile/services/sections/SectionAgents.h"
#include "profile/services/sections/SettingData.h"

using server_sections::ReadRows;

namespace {

// An empty callback is allowed; the outcome then shows only in the agent's stored result.
void Done(const DownloadDataAgentBase::Callback& callback, bool ok) {
    if (callback) callback(ok);
}

}  // namespace

engine::Routine DownloadItemmallDataAgent::DoWork(std::any param, Callback callback) {
    // Lives in the coroutine frame, so an agent owned by a shared_ptr survives the suspensions
    // below even if its owner lets go. For an agent not so owned, lock() gives null and holds
    // nothing.
    const std::shared_ptr<DownloadDataAgentBase> keep = weak_from_this().lock();
    const auto rows = ReadRows<DownloadItemmallData>(*this, param, "data");
    if (!rows || rows->empty()) {
        Done(callback, false);
        co_return;
    }
    FormatedDict groups;
    for (const std::shared_ptr<DownloadItemmallData>& held : *rows) {
        const std::string key = held->ProductIdentifier.value_or("");
        // A joining row's own ImgUrl is neither fetched nor compared: once a row with identifier A
        // and url1 has its group, a later A with url2 is added to it and the group keeps the
        // picture of url1.
        if (const auto found = groups.find(key); found != groups.end()) {
            found->second->m_DownloadItemmallDataList.push_back(held);
            continue;
        }
        const std::string url = held->ImgUrl.value_or("");
        std::shared_ptr<PictureDownload> picture = PictureDownload::Start(url);
        co_yield picture;
        if (!picture->succeeded()) {  // one more try of the same address
            picture = PictureDownload::Start(url);
            co_yield picture;
        }
        if (!picture->succeeded()) continue;
        auto group = std::make_shared<DownloadItemmallDataFormated>();
        group->ProductIdentifier = held->ProductIdentifier;
        picture->Keep(group->m_TextureOwner, group->m_Texture);
        group->m_DownloadItemmallDataList.push_back(held);
        groups.emplace(key, std::move(group));
    }
    if (groups.empty()) {
        Done(callback, false);
        co_return;
    }
    DownloadItemmallDataFormatedDict = std::move(groups);
    Done(callback, true);
}

engine::Routine X7093KeycodeAgent::DoWork(std::any param, Callback callback) {
    const std::shared_ptr<DownloadDataAgentBase> keep = weak_from_this().lock();
    const auto rows = ReadRows<X7093KeycodeData>(*this, param, "data");
    if (!rows || rows->empty()) {
        Done(callback, false);
        co_return;
    }
    for (const std::shared_ptr<X7093KeycodeData>& banner : *rows) {
        const std::shared_ptr<PictureDownload> picture = PictureDownload::Start(banner->Url);
        co_yield picture;
        picture->Keep(banner->TextureOwner, banner->Texture);  // a failed picture leaves it none
    }
    // Copies the pointers, so the stored list shares the very records whose textures were set
    // above.
    X7093KeycodeDataList = *rows;
    Done(callback, true);
}

engine::Routine CrossExtensionGroupAgent::DoWork(std::any param, Callback callback) {
    const std::shared_ptr<DownloadDataAgentBase> keep = weak_from_this().lock();
    const auto rows = ReadRows<CrossExtensionGroupData>(*this, param, "data");
    if (!rows || rows->empty()) {
        Done(callback, false);
        co_return;
    }
    std::vector<std::shared_ptr<CrossExtensionGroupDataFormatted>> banners;
    for (const std::shared_ptr<CrossExtensionGroupData>& row : *rows) {
        if (CheckAppInstalledPlugIn::IsAppInstalled(row->AppPackageName)) continue;
        auto banner = std::make_shared<CrossExtensionGroupDataFormatted>();
        banner->m_CrossExtensionGroupData = row;
        const std::shared_ptr<PictureDownload> icon = PictureDownload::Start(banner->m_CrossExtensionGroupData->IconURL);
        co_yield icon;
        // Finished banners sit only in the local list, so leaving here drops them too: with three
        // rows, a failure on the third discards the first two.
        if (!icon->succeeded()) {
            Done(callback, false);
            co_return;
        }
        const std::shared_ptr<PictureDownload> image = PictureDownload::Start(banner->m_CrossExtensionGroupData->ImgURL);
        co_yield image;
        if (!image->succeeded()) {
            Done(callback, false);
            co_return;
        }
        icon->Keep(banner->m_IconOwner, banner->m_IconTexture);
        image->Keep(banner->m_ImgOwner, banner->m_ImgTexture);
        banners.push_back(std::move(banner));
    }
    // Reached with nothing when each row's app is already installed, which reports false although
    // no download failed.
    if (banners.empty()) {
        Done(callback, false);
        co_return;
    }
    // Stability matters for ties: sortOrder 2, 1, 2 becomes the 1 first, then the two 2s in the
    // order their rows came.
    std::stable_sort(banners.begin(), banners.end(), [](const auto& a, const auto& b) {
        return a->m_CrossExtensionGroupData->sortOrder < b->m_CrossExtensionGroupData->sortOrder;
    });
    CrossExtensionGroupDataList = std::move(banners);
    Done(callback, true);
}

engine::Routine SettingAgent::DoWork(std::any param, Callback callback) {
    const std::shared_ptr<DownloadDataAgentBase> keep = weak_from_this().lock();
    const auto rows = ReadRows<SettingData>(*this, param, "setting");
    if (!rows || rows->size() != 1) {
        Done(callback, false);
        co_return;
    }
    // Refers into a record owned by rows, which stays in the coroutine frame and so keeps this
    // valid across both downloads.
    const SettingData& row = *rows->front();
    auto banners = std::make_shared<::SettingDataFormatted>();
    // A null and an empty address are treated alike, and passing this test is what makes
    // dereferencing the optional below valid.
    if (!row.BannerUrl1.value_or("").empty()) {
        const std::shared_ptr<PictureDownload> picture = PictureDownload::Start(*row.BannerUrl1);
        co_yield picture;
        picture->Keep(banners->Banner1Owner, banners->Banner1);
    }
    if (!row.BannerUrl2.value_or("").empty()) {
        const std::shared_ptr<PictureDownload> picture = PictureDownload::Start(*row.BannerUrl2);
        co_yield picture;
        picture->Keep(banners->Banner2Owner, banners->Banner2);
    }
    // With both addresses empty this still stores a record, one without pictures, and reports
    // true.
    SettingDataFormated = std::move(banners);
    Done(callback, true);
}
