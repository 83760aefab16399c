// Installing the audio module into an engine.
#include "platform/audio/audio_module.h"

#include "platform/core/engine.h"

namespace velmora {

namespace {

// Connects audio to an engine. The loaders turn asset paths into clips and mixers, reporting
// failure as null plus an error text. installAudio() adds the system and its loaders, then hooks
// it to the frame: sources advance and publish in the Animation phase, and EndOfFrame publishes
// again only if something changed since.
std::shared_ptr<AudioClip> loadClip(const std::string& path, AssetStore&, std::string& error) {
    if (path.rfind("builtin:", 0) == 0) {
        if (auto clip = synthesizeBankSound(path)) return clip;
        std::string names;
        for (const std::string& n : soundBankNames()) names += (names.empty() ? "" : ", ") + n;
        error = "no built-in sound \"" + path + "\" (the bank has " + names + ")";
        return nullptr;
    }
    error = "\"" + path + "\" is not a built-in sound: clips come from the sound bank (\"builtin:click\", ...)";
    return nullptr;
}

std::shared_ptr<AudioMixer> loadMixer(const std::string& path, AssetStore& store, std::string& error) {
    // A SceneError thrown while reading is converted here, so callers see the same null and error
    // text as for a fault found by fromJson().
    try {
        return AudioMixer::fromJson(store.readJson(path), path, error);
    } catch (const SceneError& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace

void registerAudioTypes(TypeRegistry& registry) { registry.addComponent<AudioSource>("AudioSource"); }

void installAudio(Engine& engine, std::unique_ptr<AudioOutput> (*device)()) {
    // Stops a second call from adding another system, loaders and frame handlers. It returns
    // before `device` is looked at, so a device passed to a later call is not opened.
    if (engine.system<AudioSystem>()) return;
    AudioSystem& sys = engine.addSystem(std::make_unique<AudioSystem>(engine));
    engine.assets().addLoader<AudioClip>(loadClip);
    engine.assets().addLoader<AudioMixer>(loadMixer);
    engine.onPhase(FramePhase::Animation, "audio: sources and voices", [&sys, &engine] { sys.update(engine.time().unscaledDeltaTime()); });
    engine.onPhase(FramePhase::EndOfFrame, "audio: publish changed sources", [&sys] { sys.publishIfChanged(); });
    engine.app().addPauseListener(sys.lifetime(), [&sys](bool paused) { sys.setPaused(paused); });
    // Without a device the system keeps the silent output its constructor started.
    if (device) sys.openOutput(device());
}

AudioSystem& audio(Engine& engine) {
    if (AudioSystem* sys = engine.system<AudioSystem>()) return *sys;
    installAudio(engine);
    return *engine.system<AudioSystem>();
}

const Module modules::audio{
    .name = "audio",
    .registerTypes = registerAudioTypes,
    .install = [](Engine& engine, const ModuleSettings& settings) { installAudio(engine, settings.audioDevice); },
};

}  // namespace velmora
