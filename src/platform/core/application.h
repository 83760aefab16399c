// Services of the application around the game: opening a web address, quitting, vibrating and
// network reachability. Each shows in the trace; the host decides what really happens.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/subscription.h"

namespace velmora {

class Log;
class Trace;

enum class Reachability { None = 0, Carrier = 1, LocalNetwork = 2 };

class Application {
public:
    Application(Log& log, Trace& trace) : log_(log), trace_(trace) {}

    // Opens well-formed http, https and market addresses (isOpenableUrl); anything else is
    // logged and refused, with the reason. Returns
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
    // Going to the background (true) and coming back (false): the sound, the level. A listener
    // runs until removed or until its owner is gone.
    Connection addPauseListener(Owner owner, std::function<void(bool)> fn) {
        return pauseChanged_.connect(std::move(owner), std::move(fn));
    }
    bool removePauseListener(Connection c) { return pauseChanged_.disconnect(c); }

private:
    Log& log_;
    Trace& trace_;
    Reachability reachability_ = Reachability::LocalNetwork;
    bool quitRequested_ = false;
    bool paused_ = false;
    Signal<bool> pauseChanged_;
};

// True for the addresses the application opens: well-formed http, https and market addresses of
// printable ASCII, without user information, blanks or quotes.
bool isOpenableUrl(const std::string& url);
// Why `url` is not opened, or an empty string when it is.
std::string urlProblem(const std::string& url);

}  // namespace velmora
