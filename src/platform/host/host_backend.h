// What a host backend provides to the run loop: the platform's events, the frame clock,
// presenting a frame and screenshots. The headless backend is one implementation; the desktop
// and offscreen backends (window, OpenGL ES context) are others behind the same list.
#pragma once

#include <memory>
#include <string>

namespace velmora {

class Engine;

// The length of the frame about to run and the real time at its start.
struct FrameClock {
    double dt = 0;       // unscaled seconds
    double realNow = 0;  // real seconds since start (the sum of fixed steps when stepping)
};

class HostBackend {
public:
    virtual ~HostBackend() = default;

    // "headless", "offscreen", "desktop".
    virtual const char* name() const = 0;
    // Prepares the platform (window, GPU context, sound device) for `engine`. Returns false with
    // `error` set when it cannot.
    virtual bool start(Engine& engine, std::string& error) = 0;
    // Feeds the platform's events since the last frame to the engine (touches, mouse, keys,
    // going to the background). Returns false when the platform asks the application to end.
    virtual bool pollEvents(Engine& engine) = 0;
    // The clock for the next frame: a fixed step, or the real time since the last frame.
    virtual FrameClock nextFrame() = 0;
    // Shows the frame just run (swap buffers) and paces to the target frame rate if real-time.
    virtual void present(Engine& engine) = 0;
    // Whether this backend draws, so that screenshots can be taken.
    virtual bool canScreenshot() const = 0;
    // Saves the last presented frame as a PNG. Returns false with `error` set when it cannot.
    virtual bool screenshot(Engine& engine, const std::string& path, std::string& error) = 0;
    // True when the platform calls each frame (the browser's animation frames) and the run must
    // not loop itself; see runInPlatformFrames.
    virtual bool drivenByPlatformFrames() const { return false; }
};

class HostRun;

// Hands `run` to the platform's frames: each one steps it, and the last one finishes it. Returns
// at once (the web host); elsewhere it loops to the end itself.
void runInPlatformFrames(std::unique_ptr<HostRun> run);

// Nothing drawn or played; every frame is `dt` seconds long and real time is their sum.
std::unique_ptr<HostBackend> makeHeadlessBackend(double dt);

}  // namespace velmora
