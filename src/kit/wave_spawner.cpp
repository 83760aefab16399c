// The wave spawner.
#include "kit/wave_spawner.h"

#include <algorithm>

#include "platform/core/asset_store.h"
#include "platform/core/engine.h"

namespace velmora {

// Paces waves with a small state machine stepped by physics: COUNTING runs the pause, SPAWNING
// belongs to the spawnWave routine, and WAITING lasts until the enemies are gone. onPhysicsStep
// starts the routine, the routine hands over by setting WAITING, and waveCompleted returns to
// COUNTING with the next wave. After the last wave nextWave equals the number of waves and nothing
// more starts.
void Wave::describe(TypeBuilder<Wave>& t) {
    t.field("name", &Wave::name).field("enemy", &Wave::enemy).field("count", &Wave::count).field("rate", &Wave::rate);
}

void WaveSpawner::describe(TypeBuilder<WaveSpawner>& t) {
    t.field("temp", &WaveSpawner::temp)
        .field("rand", &WaveSpawner::rand)
        .field("waves", &WaveSpawner::waves)
        .field("nextWave", &WaveSpawner::nextWave)
        .field("spawnPoints", &WaveSpawner::spawnPoints)
        .field("SpawnPointContainer", &WaveSpawner::SpawnPointContainer)
        .field("timeBetweenWaves", &WaveSpawner::timeBetweenWaves)
        .field("waveCountdown", &WaveSpawner::waveCountdown)
        .field("searchCountdown", &WaveSpawner::searchCountdown)
        .field("state", &WaveSpawner::state);
}

void WaveSpawner::onStart() {
    if (SceneObject* container = SpawnPointContainer.get())
        for (const auto& child : container->children()) spawnPoints.emplace_back(child.get());
    waveCountdown = timeBetweenWaves;
    // The first two scenes after the splash pace their waves by a rule of their own.
    const int index = engine().scenes().activeIndex();
    // Overrides the rates set in the scene: 0.5 means an enemy every 2 seconds, 0.1 one every 10
    // seconds.
    if (index == 1 || index == 2)
        for (Wave& w : waves) w.rate = index == 1 ? 0.5f : 0.1f;
}

void WaveSpawner::onPhysicsStep() {
    // Once the wave is cleared, control falls through and the new pause starts counting in this
    // same step.
    if (state == SpawnState::WAITING) {
        if (enemyIsAlive()) return;
        waveCompleted();
    }
    if (waveCountdown > 0) {
        waveCountdown -= Time::kFixedStep;
        return;
    }
    // The countdown stays used up while a wave is being released, so the state test is what keeps
    // a second routine from starting.
    if (state == SpawnState::SPAWNING || nextWave == static_cast<int>(waves.size())) return;
    if (nextWave < 0 || nextWave > static_cast<int>(waves.size())) return;  // set out of range by hand
    startRoutine(spawnWave(waves[nextWave]));
}

// Answers true without looking until the search countdown runs out, so a cleared wave can be
// noticed up to a second late.
bool WaveSpawner::enemyIsAlive() {
    searchCountdown -= Time::kFixedStep;
    if (searchCountdown > 0) return true;
    searchCountdown = 1;
    return engine().world().findWithTag("Enemy") != nullptr;
}

void WaveSpawner::waveCompleted() {
    state = SpawnState::COUNTING;
    waveCountdown = timeBetweenWaves;
    nextWave += 1;
}

// Takes the wave by value, so the routine keeps its own copy across the waits even if `waves`
// changes.
Routine WaveSpawner::spawnWave(Wave wave) {
    state = SpawnState::SPAWNING;
    if (!(wave.rate > 0)) warnOnce("WaveSpawner " + object().path() + ": wave \"" + wave.name + "\" has no positive rate; its enemies come at once");
    for (int i = 0; i < wave.count; ++i) {
        SpawnEnemy(wave);
        // The wait also follows the last enemy: three enemies at rate 0.5 take 6 seconds before
        // WAITING begins. The test avoids a division by zero.
        co_await wait::seconds(wave.rate > 0 ? 1.0f / wave.rate : 0.0f);
    }
    state = SpawnState::WAITING;
}

// Needs at least one spawn point, which SpawnEnemy checks first; with none the draw would have no
// valid index.
int WaveSpawner::chooseSpawnPoint() {
    const int n = static_cast<int>(spawnPoints.size());
    Random& random = engine().random();
    if (n == 1) {
        // The redraw rule cannot be met with one point: it is used every time.
        warnOnce("WaveSpawner " + object().path() + ": only one spawn point; every enemy comes from it");
        rand = 0;
    } else {
        // Draws again until the point differs from the last one. The starting value 20 matches no
        // index on a list of up to 20 points, so there the first draw is free.
        do rand = random.range(0, n);
        while (rand == temp);
    }
    temp = rand;
    return rand;
}

SceneObject* WaveSpawner::SpawnEnemy(const Wave& wave) {
    if (spawnPoints.empty()) {
        warnOnce("WaveSpawner " + object().path() + ": no spawn points; no enemy is placed");
        return nullptr;
    }
    if (wave.enemy.empty()) {
        warnOnce("WaveSpawner " + object().path() + ": wave \"" + wave.name + "\" has no enemy templates");
        return nullptr;
    }
    SceneObject* point = spawnPoints[chooseSpawnPoint()].get();
    Random& random = engine().random();
    const AssetRef<Prefab>& templ = wave.enemy[random.range(0, static_cast<int>(wave.enemy.size()))];
    // Whole offsets of -2..1 along x and z, never above or below the point.
    const int a = random.range(-2, 2);
    const int b = random.range(-2, 2);
    // An empty reference uses up one of the wave's enemies, because spawnWave counts its calls and
    // not the objects placed.
    if (!point || !templ) return nullptr;
    const Vec3 at = point->transform().position() + Vec3(static_cast<float>(a), 0, static_cast<float>(b));
    return engine().instantiate(*templ, at, point->transform().rotation());
}

// Compares the whole text, so the same problem in two waves with different names is logged once
// for each.
void WaveSpawner::warnOnce(const std::string& message) {
    if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
    warned_.push_back(message);
    engine().log().warning(message);
}

}  // namespace velmora
