// Application services.
#include "platform/core/application.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"
#include "platform/core/trace.h"

namespace velmora {

namespace {

// Vets web addresses and carries a few requests between the game and its host. urlProblem works
// through an address in stages, from characters through scheme, host and port to percent escapes,
// and returns the first reason to refuse it, or an empty string. isOpenableUrl and openUrl both
// rest on that result, so the test and the action agree. Quitting and pausing are kept as flags
// for others to read, and a change of the pause flag is also sent to the listeners.
constexpr size_t kMaxUrlLength = 2048;

bool isAlpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isHex(unsigned char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A host name: dot-separated labels of letters, digits and inner hyphens.
bool isHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    size_t start = 0;
    // With `<=`, a trailing dot yields one more, empty label, so "example." is refused. After the
    // last label start is size + 1, which ends the loop.
    while (start <= host.size()) {
        size_t end = host.find('.', start);
        if (end == std::string_view::npos) end = host.size();
        const std::string_view label = host.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (unsigned char c : label)
            if (!isAlpha(c) && !isDigit(c) && c != '-') return false;
        start = end + 1;
    }
    return true;
}

bool isIpv6Literal(std::string_view host) {
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    for (unsigned char c : host.substr(1, host.size() - 2))
        if (!isHex(c) && c != ':' && c != '.') return false;
    return true;
}

}  // namespace

std::string urlProblem(const std::string& url) {
    if (url.empty()) return "an empty address";
    if (url.size() > kMaxUrlLength) return "longer than " + std::to_string(kMaxUrlLength) + " characters";
    // Plain printable ASCII only: no controls (C0, C1), no bidirectional overrides or other
    // non-ASCII look-alikes, no blanks or quotes that could split an argument of the opener.
    for (unsigned char c : url) {
        if (c < 0x21 || c > 0x7e) return "a blank, a control or a non-ASCII character";
        if (c == '"' || c == '\'' || c == '`' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '{' ||
            c == '}' || c == '|')
            return "a character an address may not hold";
    }
    // Without a colon the scheme stays empty and is refused below, so the later steps can rely on
    // a real colon position.
    const size_t colon = url.find(':');
    std::string scheme = url.substr(0, colon == std::string::npos ? 0 : colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https" && scheme != "market") return "not an http, https or market address";
    if (url.compare(colon + 1, 2, "//") != 0) return "no \"//\" after the scheme";
    const size_t authorityStart = colon + 3;
    const size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    const std::string_view authority =
        std::string_view(url).substr(authorityStart, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - authorityStart);
    // "https://apps.example@evil.example/" reads as one site and opens another.
    if (authority.find('@') != std::string_view::npos) return "a user name before the host";
    std::string_view host = authority;
    // The last colon starts a port unless the authority ends in a bracket: in "[::1]" the colons
    // belong to the host, while "[::1]:80" gives port "80".
    if (const size_t portColon = authority.rfind(':'); portColon != std::string_view::npos && authority.back() != ']') {
        const std::string_view port = authority.substr(portColon + 1);
        // The length and digit tests must come before std::stoi: it then sees at most 99999 and
        // cannot throw.
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](unsigned char c) { return isDigit(c); }) ||
            std::stoi(std::string(port)) > 65535)
            return "a malformed port";
        host = authority.substr(0, portColon);
    }
    if (!isHostName(host) && !(scheme != "market" && isIpv6Literal(host))) return "a malformed host";
    // Percent escapes in the rest must be whole.
    for (size_t i = authorityEnd == std::string::npos ? url.size() : authorityEnd; i < url.size(); ++i)
        if (url[i] == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2]))) return "a broken % escape";
    return {};
}

bool isOpenableUrl(const std::string& url) { return urlProblem(url).empty(); }

bool Application::openUrl(const std::string& url) {
    if (const std::string problem = urlProblem(url); !problem.empty()) {
        log_.warning("refused to open \"" + url + "\": only well-formed http, https and market addresses are opened (" +
                     problem + ")");
        return false;
    }
    trace_.emit("url", {{"url", url}});
    // The opener is optional, and calling an empty std::function would throw.
    if (urlOpener) urlOpener(url);
    return true;
}

void Application::quit() {
    trace_.emit("quit");
    // Only records the request; whoever polls quitRequested() does the stopping.
    quitRequested_ = true;
}

void Application::vibrate() { trace_.emit("vibrate"); }

void Application::setPaused(bool paused) {
    if (paused_ == paused) return;
    // Stored before the listeners run, so one that reads paused() sees the new state, and one that
    // sets the same state again returns at once instead of recursing.
    paused_ = paused;
    pauseChanged_.emit(paused);
}

}  // namespace velmora
