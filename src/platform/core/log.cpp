// The debug log.
#include "platform/core/log.h"

#include "platform/core/one_line.h"

namespace velmora {

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view message) {
    // Messages quote names and paths from data files: a newline or a terminal escape in one
    // must not split the line or reach the terminal raw.
    const std::string text = oneLine(message);
    lines_.push_back({level, text});
    if (level == LogLevel::Error) ++errors_;
    // Listeners may log in turn (a failing trace sink): they get their own copy of the line.
    listeners_.emit(level, text);
}

bool Log::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.message.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace velmora
