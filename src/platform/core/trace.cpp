// The trace sink.
#include "platform/core/trace.h"

#include <cmath>

namespace velmora {

// Stamps each event with time and frame, passes it to the callback, then writes it as one line of
// text; the sink is closed here only if openSink() opened it.
Trace::~Trace() {
    if (file_) std::fflush(file_);
    if (file_ && ownsFile_) std::fclose(file_);
}

bool Trace::openSink(const std::string& path) {
    if (path == "-") {
        file_ = stdout;
        ownsFile_ = false;
        return true;
    }
    file_ = std::fopen(path.c_str(), "w");
    ownsFile_ = file_ != nullptr;
    return file_ != nullptr;
}

void Trace::emit(const char* ev, Json fields) {
    if (!enabled()) return;
    Json line = Json::object();
    // With no clock set, both stamps are zero.
    auto [t, f] = clock_ ? clock_() : std::pair<double, long long>{0.0, 0};
    // Rounds to six decimals, so 1.23456789 is written as 1.234568.
    line["t"] = std::round(t * 1e6) / 1e6;
    line["f"] = f;
    line["ev"] = ev;
    for (auto& [k, v] : fields.items()) line[k] = std::move(v);
    if (callback_) callback_(line);
    if (file_) {
        // Invalid UTF-8 in a message must not abort the run: replace it.
        const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
        std::fputs(text.c_str(), file_);
        std::fputc('\n', file_);
    }
}

void Trace::flush() {
    if (file_) std::fflush(file_);
}

}  // namespace velmora
