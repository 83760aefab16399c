// The audio module's public face: registering its component types, installing its system
// into an engine, and reaching that system. See docs/audio.md.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/module.h"

namespace velmora {

class Engine;
class TypeRegistry;

// Registers AudioSource.
void registerAudioTypes(TypeRegistry& registry);

// Adds the AudioSystem, the loaders of clips ("builtin:NAME" from the sound bank) and mixers
// (JSON files), the frame handler at FramePhase::Animation and the background pause
// listener. With `device` (the host's sound device, e.g. makeSdlAudioOutput) its output is
// started (silent, with one warning, when no device can be opened). A second call changes nothing.
void installAudio(Engine& engine, std::unique_ptr<AudioOutput> (*device)() = nullptr);

// The engine's audio system; installs it (without a device) if that has not been done.
// Install at start-up: installing from inside a frame phase handler is not supported.
AudioSystem& audio(Engine& engine);

namespace modules {
extern const Module audio;  // this module's line in the module table
}  // namespace modules

}  // namespace velmora
