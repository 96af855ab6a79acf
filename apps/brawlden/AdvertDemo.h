#pragma once
// AdvertDemo — the road of one rewarded video and of the account popups,
// on the scene's real profile, server rows (the stand-in backend) and
// popup hub, with the device's advert and publisher stand-ins:
// - the advert front chooses its wrapper first (the scene's PavikNewTarvo on
//   the "MobManager" object, since the switch is still off), then the demo
//   switches GameConfig::EnablePavikMob on and starts that wrapper itself;
// - with the party lesson marked done, it waits for the video of
//   StageVideoRevive, shows it and reports the grant (read from the
//   profile), the reward popup, the reward callback and today's count;
// - it opens the account page and clicks through a phone binding and a
//   WeChat binding (the SDK stand-in answers), then claims the phone
//   reward unless an earlier run did;
// - it raises the minors' limit notice and clicks Continue.
// Every click goes through UIDriver at the object's place on screen. No
// line names a phone number, a placement id or the application key.

#include <functional>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "ui/popups/PopupPanel.h"

class AdvertDemo : public engine::Component {
    BD_REFLECT_OBJECT(AdvertDemo)
public:
    engine::Ref<PopupPanel> m_Hub;  // the scene's popup hub

protected:
    void OnStarted() override;

private:
    engine::Routine Play();
    // Clicks the object at `path` (a hub copy's path) and says so when it cannot.
    bool Click(const std::string& path);
    bool m_Rewarded = false;  // the reward callback ran
};
