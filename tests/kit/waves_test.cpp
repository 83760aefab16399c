// The wave spawner: spawn points never twice in a row, offsets within -2..1 on x and z, one
// spawn point used every time with one warning, the pacing rule of build indexes 1 and 2, and
// the next wave only once no "Enemy" is left (looked for once a second).
#include "kit/wave_spawner.h"
#include "kit_fixture.h"

namespace velmora::test {
namespace {

class WaveTest : public KitTest {
protected:
    void SetUp() override { writeAsset("prefabs/Enemy.json", R"({"root": {"name": "Enemy", "tag": "Enemy"}})"); }
    // A scene with `points` spawn points 100 units apart along x, and the given waves.
    WaveSpawner& spawner(const std::string& scene, int points, const std::string& waves, float between = 1) {
        std::string children;
        for (int i = 0; i < points; ++i)
            children += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) + R"(", "position": [)" +
                        std::to_string(i * 100) + ", 0, 0]}";
        loadScene(scene, R"({"objects": [{"name": "Points", "children": [)" + children +
                             R"(]}, {"name": "Spawner", "components": [{"type": "WaveSpawner", "fields": {
                             "SpawnPointContainer": "/Points", "timeBetweenWaves": )" +
                             std::to_string(between) + R"(, "waves": )" + waves + "}}]}]}");
        return *at("/Spawner").getComponent<WaveSpawner>();
    }
    std::vector<SceneObject*> enemies() { return engine.world().findAllWithTag("Enemy"); }
};

TEST_F(WaveTest, ConsecutiveEnemiesNeverShareASpawnPointAndStayWithinTheOffsets) {
    WaveSpawner& s = spawner("Seek", 3, R"([{"name": "w", "enemy": ["prefabs/Enemy.json"], "count": 200, "rate": 50}])");
    frames(1);
    ASSERT_EQ(s.spawnPoints.size(), 3u);
    Wave wave = s.waves[0];
    int last = -1;
    std::set<int> offsets;
    for (int i = 0; i < 300; ++i) {
        SceneObject* e = s.SpawnEnemy(wave);
        ASSERT_NE(e, nullptr);
        const Vec3 p = e->transform().position();
        const int point = static_cast<int>(std::lround(p.x / 100));
        const Vec3 offset = p - Vec3(point * 100.0f, 0, 0);
        EXPECT_NE(point, last);
        EXPECT_EQ(point, s.temp);
        last = point;
        EXPECT_EQ(offset.y, 0);
        EXPECT_GE(offset.x, -2);
        EXPECT_LE(offset.x, 1);
        EXPECT_GE(offset.z, -2);
        EXPECT_LE(offset.z, 1);
        EXPECT_EQ(offset.x, std::floor(offset.x));
        offsets.insert(static_cast<int>(offset.x) * 10 + static_cast<int>(offset.z));
    }
    EXPECT_EQ(offsets.size(), 16u);  // every pair of -2..1 turns up
}

TEST_F(WaveTest, OneSpawnPointIsUsedEveryTimeWithOneWarning) {
    WaveSpawner& s = spawner("Seek", 1, R"([{"name": "w", "enemy": ["prefabs/Enemy.json"], "count": 3, "rate": 5}])");
    frames(1);
    for (int i = 0; i < 3; ++i) ASSERT_NE(s.SpawnEnemy(s.waves[0]), nullptr);
    EXPECT_EQ(enemies().size(), 3u);
    EXPECT_EQ(s.temp, 0);
    EXPECT_EQ(logged("warning", "only one spawn point"), 1);
}

TEST_F(WaveTest, TheFirstScenesAfterTheSplashPaceEveryWaveByTheirIndex) {
    const std::string waves = R"([{"name": "a", "enemy": ["prefabs/Enemy.json"], "count": 1, "rate": 3},
                                 {"name": "b", "enemy": ["prefabs/Enemy.json"], "count": 1, "rate": 4}])";
    const std::pair<const char*, float> cases[] = {{"GamePlay", 0.5f}, {"Tutorial", 0.1f}};
    for (auto [scene, rate] : cases) {
        WaveSpawner& s = spawner(scene, 2, waves);
        frames(1);
        EXPECT_EQ(s.waves[0].rate, rate) << scene;
        EXPECT_EQ(s.waves[1].rate, rate) << scene;
    }
    WaveSpawner& s = spawner("Seek", 2, waves);
    frames(1);
    EXPECT_EQ(s.waves[0].rate, 3);
    EXPECT_EQ(s.waves[1].rate, 4);
}

TEST_F(WaveTest, TheNextWaveWaitsUntilNoEnemyIsLeftLookedForOnceASecond) {
    WaveSpawner& s = spawner("Seek", 2, R"([{"name": "a", "enemy": ["prefabs/Enemy.json"], "count": 2, "rate": 10},
                                            {"name": "b", "enemy": ["prefabs/Enemy.json"], "count": 1, "rate": 10}])");
    frames(1);
    EXPECT_EQ(s.state, SpawnState::COUNTING);
    int pause = 1;  // steps run so far
    while (s.state == SpawnState::COUNTING && pause < 100) {
        frames(1);
        ++pause;
    }
    // The pause of 1 s, and the step that finds it over.
    EXPECT_GE(pause, 51);
    EXPECT_LE(pause, 52);
    EXPECT_EQ(s.state, SpawnState::SPAWNING);
    EXPECT_EQ(enemies().size(), 1u);
    frames(4);
    EXPECT_EQ(enemies().size(), 1u);
    frames(2);  // 1 / rate after the first, give or take a frame of float rounding
    EXPECT_EQ(enemies().size(), 2u);
    EXPECT_EQ(s.state, SpawnState::SPAWNING);  // the wait after the last enemy runs too
    frames(6);
    EXPECT_EQ(s.state, SpawnState::WAITING);
    frames(200);
    EXPECT_EQ(s.nextWave, 0);  // enemies alive: waiting
    for (SceneObject* e : enemies()) engine.destroy(*e);
    // Gone now; the spawner notices at its next once-a-second look, then pauses before wave b.
    int stepsToNotice = 0;
    while (s.state == SpawnState::WAITING && stepsToNotice < 100) {
        frames(1);
        ++stepsToNotice;
    }
    EXPECT_EQ(s.state, SpawnState::COUNTING);
    EXPECT_EQ(s.nextWave, 1);
    EXPECT_LE(stepsToNotice, 50);
    frames(49);
    EXPECT_TRUE(enemies().empty());
    frames(3);
    EXPECT_EQ(enemies().size(), 1u);
    // After the last wave is cleared nothing more comes.
    for (SceneObject* e : enemies()) engine.destroy(*e);
    frames(300);
    EXPECT_EQ(s.nextWave, 2);
    EXPECT_TRUE(enemies().empty());
}

}  // namespace
}  // namespace velmora::test
