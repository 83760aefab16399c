// Start-up of the real binary as a process: `velmora --headless --scene GamePlay ... --frames 1`
// run N times, each timed from launch to its first frame (the trace reaches the pipe right after
// the last frame, before teardown) and to its exit, with its peak memory; and, in the same run,
// the floor: an empty `main` linking the same libraries, so that a slow machine can be judged
// against itself; and the offscreen host drawing that first frame into a screenshot (skipped
// where no GL context can be had). Prints min / median / max of each figure.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    double firstFrameMs = 0;  // launch to the trace arriving (0 when not asked for)
    double exitMs = 0;        // launch to the process reaped
    double cpuMs = 0;         // the child's user + system time
    double peakMiB = 0;       // the child's largest resident set
    int status = -1;
};

// Starts `args`, with its standard output on a pipe when `traceMarker` is set; the first chunk that
// arrives on the pipe marks the first frame.
Run runOnce(const std::vector<std::string>& args, bool traceMarker) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (traceMarker) {
        if (pipe(fds) != 0) std::perror("pipe"), std::exit(1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    Run run;
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (traceMarker) {
        close(fds[1]);
        char buf[65536];
        bool marked = false;
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
            if (!marked) {
                run.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                marked = true;
            }
        close(fds[0]);
    }
    rusage usage{};
    wait4(pid, &run.status, 0, &usage);
    run.exitMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.peakMiB = usage.ru_maxrss / 1024.0;
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return run;
}

struct Spread {
    double min, median, max;
};

Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {v.front(), median, v.back()};
}

void printRow(const char* what, const std::vector<double>& values, const char* unit) {
    const Spread s = spread(values);
    std::printf("| %-44s | %8.2f | %8.2f | %8.2f | %s |\n", what, s.min, s.median, s.max, unit);
}

}  // namespace

int main(int argc, char** argv) {
    // [RUNS] or RUNS VELMORA FLOOR ASSETS; by default the binaries of this build tree.
    if (argc != 1 && argc != 2 && argc != 5) {
        std::fprintf(stderr, "usage: %s [RUNS [VELMORA FLOOR ASSETS]]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::string velmora = argc == 5 ? argv[2] : VELMORA_BINARY;
    const std::string floor = argc == 5 ? argv[3] : VELMORA_FLOOR;
    const std::string assets = argc == 5 ? argv[4] : VELMORA_ASSETS;
    char prefsTemplate[] = "/tmp/velmora-startup-XXXXXX";
    const int prefsFd = mkstemp(prefsTemplate);
    if (prefsFd < 0) return std::perror("mkstemp"), 1;
    close(prefsFd);
    const std::string prefs = prefsTemplate;
    const std::vector<std::string> game{velmora, "--headless", "--assets", assets, "--scene", "GamePlay",
                                        "--pref", "Level_Number=1", "--pref", "Tutorial=1", "--prefs", prefs,
                                        "--frames", "1"};
    std::vector<std::string> traced = game;
    traced.insert(traced.end(), {"--trace", "-"});
    const std::string screenshot = prefs + ".png";
    std::vector<std::string> drawn = game;
    drawn[1] = "--offscreen";
    drawn.insert(drawn.end(), {"--screenshot", screenshot});

    const auto ok = [](const Run& r) { return WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0; };
    std::vector<double> floorMs, floorMiB, firstMs, firstMiB, wholeMs, wholeCpuMs, wholeMiB;
    std::vector<double> drawnMs, drawnCpuMs, drawnMiB;
    // One of each first, uncounted: the page cache and the store file are warm for every counted run.
    runOnce({floor}, false);
    runOnce(traced, true);
    const Run firstDrawn = runOnce(drawn, false);
    const bool offscreen = ok(firstDrawn);
    for (int i = 0; i < runs; ++i) {
        // In turn, so that a drift in the machine's speed touches all three alike.
        const Run f = runOnce({floor}, false);
        const Run t = runOnce(traced, true);
        const Run w = runOnce(game, false);
        const Run d = offscreen ? runOnce(drawn, false) : Run{.status = 0};
        for (const Run* r : {&f, &t, &w, &d})
            if (!ok(*r)) {
                std::fprintf(stderr, "a run ended with status %d\n", r->status);
                return 1;
            }
        floorMs.push_back(f.exitMs);
        floorMiB.push_back(f.peakMiB);
        firstMs.push_back(t.firstFrameMs);
        firstMiB.push_back(t.peakMiB);
        wholeMs.push_back(w.exitMs);
        wholeCpuMs.push_back(w.cpuMs);
        wholeMiB.push_back(w.peakMiB);
        drawnMs.push_back(d.exitMs);
        drawnCpuMs.push_back(d.cpuMs);
        drawnMiB.push_back(d.peakMiB);
    }
    std::remove(prefs.c_str());
    std::remove(screenshot.c_str());
    for (const char* suffix : {"-wal", "-shm"}) std::remove((prefs + suffix).c_str());

    std::printf("%d runs of each, in turn\n\n", runs);
    std::printf("| %-44s | %8s | %8s | %8s | unit |\n", "figure", "min", "median", "max");
    std::printf("|%s|---:|---:|---:|---|\n", std::string(46, '-').c_str());
    printRow("floor: empty main, same libraries, to exit", floorMs, "ms");
    printRow("floor: peak memory", floorMiB, "MiB");
    printRow("gameplay scene: launch to first frame", firstMs, "ms");
    printRow("gameplay scene: peak memory (traced run)", firstMiB, "MiB");
    printRow("gameplay scene: launch to exit (no trace)", wholeMs, "ms");
    printRow("gameplay scene: CPU time (user + sys)", wholeCpuMs, "ms");
    printRow("gameplay scene: peak memory", wholeMiB, "MiB");
    std::vector<double> ratio;
    for (size_t i = 0; i < firstMs.size(); ++i) ratio.push_back(firstMs[i] / floorMs[i]);
    printRow("first frame / floor, run by run", ratio, "x");
    if (offscreen) {
        printRow("offscreen: first frame drawn, saved, to exit", drawnMs, "ms");
        printRow("offscreen: CPU time (user + sys)", drawnCpuMs, "ms");
        printRow("offscreen: peak memory", drawnMiB, "MiB");
    } else {
        std::printf("(offscreen skipped: its first run ended with status %d)\n", firstDrawn.status);
    }
    return 0;
}
