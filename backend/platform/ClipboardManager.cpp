/*
 * Hands clipboard work to the activity's UI thread: a copy is posted and reports back through the
 * main thread queue, while a read waits for its answer.
 */
#include "backend/platform/ClipboardManager.h"

#include "engine/android/AndroidJava.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/MainThreadQueue.h"
#include "foundation/text/TextResLang.h"
#include "ui/popups/PopupPanel.h"

void ClipboardManager::CopyToClipboard(const std::string& text) {
    const engine::AndroidJavaObject plugin = engine::AndroidJavaObject::New(PluginClassName);
    const std::optional<engine::JavaObjectRef> activity = engine::AndroidBridge::Activity();
    if (!activity) return;
    // Taken before the post, so the toast is tied to the game run that asked for the copy.
    const uint64_t epoch = engine::Application::CurrentEpoch();
    // Everything is captured by value, because this method returns without waiting for the lambda.
    engine::AndroidBridge::RunOnUiThread([plugin, activity = *activity, text, epoch] {
        const engine::JavaValue copied =
            plugin.Call("copyTextToClipboard", {activity, engine::JavaSecret{text}});
        if (!engine::JavaBool(copied, PluginClassName, "copyTextToClipboard")) return;
        // Dropped if the game ended meanwhile; the hub may be gone by then too.
        engine::MainThreadQueue::Post(epoch, [] {
            if (PopupPanel* hub = PopupPanel::Instance())
                hub->ToastMessage(TextResLang::get(TextResGroupEnum::Popup, ToastTextIndex), ToastSeconds);
        });
    });
}

std::string ClipboardManager::ReadFromClipboard() {
    const engine::AndroidJavaObject plugin = engine::AndroidJavaObject::New(PluginClassName);
    const std::optional<engine::JavaObjectRef> activity = engine::AndroidBridge::Activity();
    if (!activity) return std::string();
    // Capturing by reference works here because the caller waits until the lambda has run, so both
    // locals outlive it.
    return engine::AndroidBridge::RunOnUiThreadAndWait([&plugin, &activity] {
        return engine::JavaText(plugin.Call("getTextFromClipboard", {*activity}), PluginClassName,
                                "getTextFromClipboard");
    });
}
