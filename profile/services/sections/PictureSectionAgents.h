#pragma once
// The agents of the server-data sections that download pictures. Each is a
// DownloadDataAgentBase in routine form whose param is the section (for
// SettingAgent, the setting document) as a JSONObjectPtr; it keeps its input
// in JsonObject and calls back false, storing nothing, when the input has no
// "status" whose text is exactly "ok" or its rows break the agent's rule.
// Pictures go through PictureDownload (http and https only, a failed
// download otherwise), one after another, each awaited before the next
// starts; each record holds the pictures it shows (PictureDownload::Keep).
// - DownloadItemmallDataAgent ("newitemmall"): rows in table order; a row
//   whose ProductIdentifier (compared byte for byte; a null one as the empty
//   text) has a group joins it; otherwise a new group downloads the row's
//   ImgUrl, once more after a failure, and is kept with the row when a
//   download succeeded, else the row is dropped (a later row of that
//   identifier starts afresh). No group fails.
// - X7093KeycodeAgent ("x7093Keycode"): every row downloads its Url; a
//   failed picture leaves the row's Texture none. No row fails.
// - CrossExtensionGroupAgent ("crossextension"): rows whose AppPackageName
//   the installed-app check reports installed are skipped before any
//   download; the others download IconURL, then ImgURL; the first failed
//   picture fails the section. No banner fails; the banners are sorted by
//   sortOrder ascending, equal values in table order.
// - SettingAgent (the setting document, read by loadSetting only): exactly
//   one row of "setting"; each non-empty BannerUrl is downloaded into its
//   banner, a failure leaving it none.
// The input is outside input: any JSON gives true or false, never a throw.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profile/services/CrossExtensionGroupDataFormatted.h"
#include "profile/services/DownloadItemmallData.h"
#include "profile/services/X7093KeycodeData.h"
#include "profile/services/agents/DownloadDataAgentBase.h"
#include "profile/services/sections/SettingDataFormatted.h"

class DownloadItemmallDataAgent : public DownloadDataAgentBase {
public:
    using FormatedDict = std::map<std::string, std::shared_ptr<DownloadItemmallDataFormated>>;
    engine::Routine DoWork(std::any param, Callback callback) override;
    std::optional<FormatedDict> DownloadItemmallDataFormatedDict;  // the groups by identifier; none until read
};

class X7093KeycodeAgent : public DownloadDataAgentBase {
public:
    engine::Routine DoWork(std::any param, Callback callback) override;
    std::optional<std::vector<std::shared_ptr<X7093KeycodeData>>> X7093KeycodeDataList;  // rows in table order; none until read
};

class CrossExtensionGroupAgent : public DownloadDataAgentBase {
public:
    engine::Routine DoWork(std::any param, Callback callback) override;
    // The banners by sortOrder; none until read.
    std::optional<std::vector<std::shared_ptr<CrossExtensionGroupDataFormatted>>> CrossExtensionGroupDataList;
};

class SettingAgent : public DownloadDataAgentBase {
public:
    engine::Routine DoWork(std::any param, Callback callback) override;
    std::shared_ptr<::SettingDataFormatted> SettingDataFormated;  // the banners; none until read
};
