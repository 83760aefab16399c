// The built-in sound bank: every sound the game plays, synthesised in code (no recorded
// asset). Names are "builtin:click", "builtin:flap", ... (soundBankNames()); each is made on
// first use and then cached by the asset store, so start-up pays only for what a scene uses.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace velmora {

// Every bank name, with its "builtin:" prefix, effects first, then the four music loops.
const std::vector<std::string>& soundBankNames();

// The bank sound `name` ("builtin:flap"), synthesised when its samples are first needed; null
// for a name not in the bank.
// Deterministic: the same name always gives the same samples. Music loops ("builtin:music_*"),
// "builtin:tape_loop" and "builtin:alarm" repeat without a seam.
std::shared_ptr<AudioClip> synthesizeBankSound(std::string_view name);

}  // namespace velmora
