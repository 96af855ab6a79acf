#pragma once
// ClipboardManager — the device clipboard, through the clipboard plug-in,
// which must be called on the activity's UI thread. A new plug-in object is
// made for each call. Without a current activity a copy does nothing and a
// read gives an empty text.

#include <string>

class ClipboardManager {
public:
    ClipboardManager() = delete;

    static constexpr const char* PluginClassName = "com.plugin.clipboardtools.ClipboardTools";
    static constexpr int ToastTextIndex = 86;   // the "copied" text of the Popup group
    static constexpr float ToastSeconds = 0.5f;

    // Posts the copy to the UI thread and returns; when the plug-in answers
    // true, the "copied" toast shows on the main thread at the next frame.
    // A failure of the plug-in on the UI thread is logged there.
    static void CopyToClipboard(const std::string& text);
    // The clipboard's text, once the UI thread has read it.
    static std::string ReadFromClipboard();
};
