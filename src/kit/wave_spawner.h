// Releases waves of enemies one wave at a time: a pause of `timeBetweenWaves`, then the wave's
// enemies one by one at its rate, each from a spawn point other than the last one used, then a
// wait until no object tagged "Enemy" is left (looked for once a second) before the next pause.
#pragma once

#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class Prefab;

enum class SpawnState { SPAWNING = 0, WAITING = 1, COUNTING = 2 };

// One wave, edited in the scene.
struct Wave {
    std::string name;                    // a label
    std::vector<AssetRef<Prefab>> enemy;  // the enemy templates to pick from
    int count = 0;                       // enemies in the wave
    float rate = 0;                      // enemies per second
    static void describe(TypeBuilder<Wave>& t);
};

class WaveSpawner : public Component {
public:
    int temp = 20;  // spawn point used last (20 before the first choice)
    int rand = 0;   // spawn point just drawn
    std::vector<Wave> waves;
    int nextWave = 0;
    std::vector<Ref<SceneObject>> spawnPoints;  // scene entries, then SpawnPointContainer's children
    Ref<SceneObject> SpawnPointContainer;
    float timeBetweenWaves = 5;  // seconds
    float waveCountdown = 0;     // seconds left of the current pause
    float searchCountdown = 1;   // seconds until the next search for living enemies
    SpawnState state = SpawnState::COUNTING;

    int NextWave() const { return nextWave; }
    float WaveCountdown() const { return waveCountdown; }
    SpawnState State() const { return state; }

    static void describe(TypeBuilder<WaveSpawner>& t);
    void onStart() override;
    void onPhysicsStep() override;

    // Places one enemy of `wave` at a spawn point; returns it (null when none could be made).
    SceneObject* SpawnEnemy(const Wave& wave);

private:
    bool enemyIsAlive();
    void waveCompleted();
    Routine spawnWave(Wave wave);
    int chooseSpawnPoint();
    void warnOnce(const std::string& message);

    std::vector<std::string> warned_;
};

}  // namespace velmora
