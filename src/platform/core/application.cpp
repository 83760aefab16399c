// Application services.
#include "platform/core/application.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"
#include "platform/core/trace.h"

namespace velmora {

bool isOpenableUrl(const std::string& url) {
    std::string lower = url.substr(0, 10);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool schemeOk = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("market://", 0) == 0;
    if (!schemeOk) return false;
    // Control characters could smuggle arguments into the host's opener.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

bool Application::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        log_.warning("refused to open \"" + url + "\": only http, https and market addresses are opened");
        return false;
    }
    trace_.emit("url", {{"url", url}});
    if (urlOpener) urlOpener(url);
    return true;
}

void Application::quit() {
    trace_.emit("quit");
    quitRequested_ = true;
}

void Application::vibrate() { trace_.emit("vibrate"); }

void Application::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    pauseChanged_.emit(paused);
}

}  // namespace velmora
