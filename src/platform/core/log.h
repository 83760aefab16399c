// The debug log: single lines at info, warning or error level. Every line is kept (scripts
// can expect a line written so far) and handed to the listeners (the trace, stderr).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/subscription.h"

namespace velmora {

enum class LogLevel { Info, Warning, Error };

const char* logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string message;
};

class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    void info(std::string_view message) { write(LogLevel::Info, message); }
    void warning(std::string_view message) { write(LogLevel::Warning, message); }
    void error(std::string_view message) { write(LogLevel::Error, message); }
    void write(LogLevel level, std::string_view message);

    // `listener` gets every line from now on, until removed or until its owner is gone.
    Connection addListener(Owner owner, Listener listener) { return listeners_.connect(std::move(owner), std::move(listener)); }
    bool removeListener(Connection c) { return listeners_.disconnect(c); }
    const std::vector<LogLine>& lines() const { return lines_; }
    // True when a line containing `text` has been written.
    bool contains(std::string_view text) const;
    size_t errorCount() const { return errors_; }

private:
    std::vector<LogLine> lines_;
    Signal<LogLevel, const std::string&> listeners_;
    size_t errors_ = 0;
};

}  // namespace velmora
