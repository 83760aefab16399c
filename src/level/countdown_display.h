// The level countdown's display text: minutes, seconds and the hundredths counter, each rounded
// to a whole number (halves away from zero), at least two digits, zero-filled, joined by ':'.
#pragma once

#include <string>

namespace velmora {

std::string formatCountdown(float minutes, float seconds, float hundredths);

}  // namespace velmora
