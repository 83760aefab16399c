// The trace: one JSON object a line ({"t": unscaled seconds, "f": frame, "ev": name, ...}),
// written for the automation interface. Modules emit events; with no sink nothing is built.
#pragma once

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace velmora {

using Json = nlohmann::json;

class Trace {
public:
    using Clock = std::function<std::pair<double, long long>()>;  // (t, f)

    ~Trace();
    // Writes to a file path, or to standard output for "-". Returns false when it cannot open.
    bool openSink(const std::string& path);
    // For tests: receive every event object.
    void setCallback(std::function<void(const Json&)> cb) { callback_ = std::move(cb); }
    void setClock(Clock clock) { clock_ = std::move(clock); }
    bool enabled() const { return file_ != nullptr || callback_ != nullptr; }

    // Adds t, f and ev to `fields` and writes it.
    void emit(const char* ev, Json fields = Json::object());
    void flush();

private:
    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    std::function<void(const Json&)> callback_;
    Clock clock_;
};

}  // namespace velmora
