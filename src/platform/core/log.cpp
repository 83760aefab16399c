// The debug log.
#include "platform/core/log.h"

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
    lines_.push_back({level, std::string(message)});
    if (level == LogLevel::Error) ++errors_;
    // Listeners may log in turn (a failing trace sink); copy the line first.
    const std::string text(message);
    listeners_.emit(level, text);
}

bool Log::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.message.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace velmora
