#pragma once
// PublisherDemo — scripts the publisher SDK stand-in the runner installs
// (channel "CH0042", SIM type 3, a login, an activity list of two
// activities, an account answer and a minors' curfew notice) and says what
// the game received, in order: the init with its channel, the login (its
// id shown only by length), the activity count, the account, the limit the
// plug-in manager stored and the notice the popup hub opened. The channel
// analytics events are reported as Flurry accepts them. Account fields and
// ids never reach the log.

#include <memory>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"
#include "ui/popups/PopupPanel.h"

class PublisherDemo : public engine::Component {
    BD_REFLECT_OBJECT(PublisherDemo)
public:
    engine::Ref<PopupPanel> m_Hub;  // the scene's popup hub (it shows the limit notice)

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    engine::Routine Play();
    engine::Routine ReportChannelEvents();
    void OnActivityList(const PavikPluginMsgManager::ActivityListPtr& list);
    void OnAccount(const std::string& id, const std::string& phone, int32_t isAuth, const std::string& bindType);

    bool m_ListArrived = false;            // the activity list event came
    int m_Activities = -1;                 // its activity count; -1 for none
    std::string m_Account;                 // the account line; empty until it came
};
