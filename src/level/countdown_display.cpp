// Countdown display text.
#include "level/countdown_display.h"

#include <cmath>
#include <cstdio>

namespace velmora {

// Builds the countdown text from three numbers, each rounded and zero-filled on its own with no
// carry between them, so 1, 5 and 91.7 give 01:05:92.
static std::string twoDigits(float v) {
    const long long n = std::llround(v);  // halves away from zero
    char buf[32];
    if (n < 0) std::snprintf(buf, sizeof buf, "-%02lld", -n);
    else std::snprintf(buf, sizeof buf, "%02lld", n);
    return buf;
}

std::string formatCountdown(float minutes, float seconds, float hundredths) {
    return twoDigits(minutes) + ":" + twoDigits(seconds) + ":" + twoDigits(hundredths);
}

}  // namespace velmora
