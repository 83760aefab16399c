// Camera conversions between world points, screen pixels and rays.
#include "core_fixture.h"

#include "platform/core/camera.h"

using namespace velmora;
using namespace velmora::test;

// World to screen and back must return the starting point, and the ray through the same pixel must
// pass through it. The camera is both moved and pitched, so a conversion that ignored either its
// position or its rotation would fail here.
TEST_F(CoreTest, ScreenPointsAndRaysAgree) {
    SceneObject& camObj = engine.world().createObject("Cam");
    camObj.setTag("MainCamera");
    camObj.transform().setLocalPosition({0, 5, -10});
    camObj.transform().setLocalEulerAngles({20, 0, 0});
    auto* cam = camObj.addComponent<Camera>();
    ASSERT_EQ(Camera::main(engine.world()), cam);

    const Vec3 world{1.5f, 0.5f, 2.0f};
    const Vec3 screen = cam->worldToScreenPoint(world);
    // A positive z puts the point in front of the camera. The same z goes back into
    // screenToWorldPoint, because x and y alone fix only a ray, not a point on it.
    EXPECT_GT(screen.z, 0);
    const Vec3 back = cam->screenToWorldPoint(screen);
    EXPECT_NEAR(glm::distance(back, world), 0, 1e-3);
    const Ray ray = cam->screenPointToRay(Vec2(screen));
    const Vec3 toPoint = glm::normalize(world - ray.origin);
    // The dot product of two unit vectors is 1 only when they point the same way, so a ray running
    // backwards would give -1.
    EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1, 1e-5);

    // The screen centre looks straight along the camera's forward axis.
    const Ray centre = cam->screenPointToRay({360, 640});
    // The fixture passes no engine settings, so (360, 640) being the centre relies on a default
    // screen of 720x1280.
    EXPECT_NEAR(glm::dot(centre.direction, camObj.transform().forward()), 1, 1e-5);
    // Up on the screen is up in the world for this camera.
    EXPECT_GT(cam->worldToScreenPoint({0, 3, 2}).y, cam->worldToScreenPoint({0, 0, 2}).y);
    EXPECT_GT(cam->worldToScreenPoint({1, 0, 2}).x, cam->worldToScreenPoint({0, 0, 2}).x);
}

TEST(Application, OnlyWebAndStoreAddressesAreOpened) {
    // The literal holding \x9b is split in two because a hex escape takes in every hex digit after
    // it, so "31" would otherwise become part of the escape.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/privacy", true}, {"http://example.org", true}, {"market://details?id=com.quillmarsh.velmora", true},
        {"HTTPS://EXAMPLE.ORG", true},         {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
        {"", false},                           {"https://example.org/\nrm -rf", false}, {"intent://x", false},
        // Parsed, not prefix-matched: user info, C1 controls, bidirectional overrides, blanks, quotes.
        {"https://apps.example@evil.example/", false}, {"https://user:pw@example.org", false},
        {"https://example.org/\xc2\x9b" "31m", false},      {"https://example.org/\xe2\x80\xaegnp.exe", false},
        {"https://example.org/a b", false},             {"https://example.org/\"onload", false},
        {"https://example.org/'x'", false},             {"https:example.org", false},
        {"https://", false},                            {"https://exa_mple.org/", false},
        {"https://example.org:99999/", false},          {"https://example.org/%zz", false},
        {"https://example.org:8080/a?b=c&d=%20#top", true}, {"http://[::1]:8080/", true},
        {"market://search?q=velmora", true},
    };
    for (auto [url, ok] : cases) EXPECT_EQ(isOpenableUrl(url), ok) << url;
    Log log;
    Trace trace;
    Application app(log, trace);
    std::vector<std::string> opened;
    app.urlOpener = [&](const std::string& u) { opened.push_back(u); };
    EXPECT_FALSE(app.openUrl("file:///etc/passwd"));
    EXPECT_TRUE(app.openUrl("https://example.org"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org"});
    EXPECT_TRUE(log.contains("refused to open \"file:///etc/passwd\""));
    EXPECT_FALSE(app.openUrl("https://apps.example@evil.example/"));
    EXPECT_TRUE(log.contains("(a user name before the host)"));
    EXPECT_EQ(opened.size(), 1u);
}
