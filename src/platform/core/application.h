// Services of the application around the game: opening a web address, quitting, vibrating and
// network reachability. Each shows in the trace; the host decides what really happens.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velmora {

class Log;
class Trace;

enum class Reachability { None = 0, Carrier = 1, LocalNetwork = 2 };

class Application {
public:
    Application(Log& log, Trace& trace) : log_(log), trace_(trace) {}

    // Opens http, https and market addresses; anything else is logged and refused. Returns
    // whether the address was handed to the host.
    bool openUrl(const std::string& url);
    void quit();
    void vibrate();
    Reachability reachability() const { return reachability_; }
    void setReachability(Reachability r) { reachability_ = r; }
    bool quitRequested() const { return quitRequested_; }
    // The application goes to the background (true) or comes back (false).
    bool paused() const { return paused_; }
    void setPaused(bool paused);

    // Set by the host: what opening an address does on this platform.
    std::function<void(const std::string&)> urlOpener;
    // Listeners for going to the background (true) and coming back (false): the sound, the
    // level. Returns a token for removePauseListener.
    int addPauseListener(std::function<void(bool)> fn) {
        pauseListeners_.push_back({++lastToken_, std::move(fn)});
        return lastToken_;
    }
    void removePauseListener(int token) {
        std::erase_if(pauseListeners_, [token](const auto& l) { return l.first == token; });
    }

private:
    Log& log_;
    Trace& trace_;
    Reachability reachability_ = Reachability::LocalNetwork;
    bool quitRequested_ = false;
    bool paused_ = false;
    std::vector<std::pair<int, std::function<void(bool)>>> pauseListeners_;
    int lastToken_ = 0;
};

// True for the address schemes the application opens (http, https, market).
bool isOpenableUrl(const std::string& url);

}  // namespace velmora
