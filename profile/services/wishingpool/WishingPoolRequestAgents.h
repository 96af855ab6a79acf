#pragma once
// The agents of the wishing-pool page's three actions. Each takes the
// request URL (text in param), GETs it and checks the signed reply; a
// transport error, an HTTP error status or a failed check calls back false.
// Then:
// - WishingPoolDrawAgent: a document with "status" makes a result with that
//   status; with "ok" it also reads "prize", "recordId" and "drawCount"
//   (decimal numbers, as numbers or texts) and calls back true. Any other
//   status calls back false and keeps the result with its status only; no
//   "status", or an "ok" reply whose numbers cannot be read, calls back
//   false with no result.
// - WishingPoolDrawCountAgent: "status" "ok" and a readable "drawCount"
//   give the count and true; else false.
// - WishingPoolRegisterAgent: true exactly when "status" is "ok".

#include <cstdint>
#include <memory>

#include "profile/services/ConnectionManager.h"
#include "profile/services/agents/DownloadDataAgentBase.h"

class WishingPoolRequestAgent : public DownloadDataAgentBase {
public:
    engine::Routine DoWork(std::any param, Callback callback) override;

protected:
    // What the reply document gives; called only for a reply that passed its check.
    virtual bool Read(const JSONObjectPtr& document) = 0;
};

class WishingPoolDrawAgent : public WishingPoolRequestAgent {
public:
    std::shared_ptr<::WishingPoolDrawResult> WishingPoolDrawResult;  // none until a reply with "status"

protected:
    bool Read(const JSONObjectPtr& document) override;
};

class WishingPoolDrawCountAgent : public WishingPoolRequestAgent {
public:
    int32_t WishingPoolDrawCount = 0;  // draws made; set on success

protected:
    bool Read(const JSONObjectPtr& document) override;
};

class WishingPoolRegisterAgent : public WishingPoolRequestAgent {
protected:
    bool Read(const JSONObjectPtr& document) override;
};
