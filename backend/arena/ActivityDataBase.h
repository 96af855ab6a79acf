#pragma once
// Zestrun::IActivity and Zestrun::ActivityDataBase — the base of a timed
// server activity with prizes and a banner picture (no activity derives
// from it yet).
//
// IsRunning: false when StartTime or EndTime is empty, or when either is
// not a date and time (one warning per activity); else whether the arena
// server clock is at or after the start and before the end. ReadInfo sets
// the texts the object names (RecordJson's rules); StartDownloadImg fetches
// ImgUrl through the request manager and sets Image on success.

#include <memory>
#include <string>

#include "engine/content/assets/Texture2D.h"
#include "foundation/json/JSONObject.h"

namespace Zestrun {

class IActivity {
public:
    virtual ~IActivity() = default;
    virtual void ReadInfo(const JSONObjectPtr& json) = 0;
    virtual void ReadPrizes(const JSONObjectPtr& json) = 0;
    virtual void StartDownloadImg() = 0;
};

class ActivityDataBase : public IActivity, public std::enable_shared_from_this<ActivityDataBase> {
public:
    std::string StartTime;                     // first moment of the activity (server clock text)
    std::string EndTime;                       // moment it ends
    std::string ImgUrl;                        // the banner's address; empty for none
    std::shared_ptr<engine::Texture2D> Image;  // the banner once fetched

    virtual int ActivityId() const = 0;
    virtual bool IsRunning();
    void ReadInfo(const JSONObjectPtr& json) override;
    void StartDownloadImg() override;
    void ReadPrizes(const JSONObjectPtr& json) override { (void)json; }

private:
    bool m_WarnedDate = false;  // a text that is no date was reported
};

}  // namespace Zestrun
