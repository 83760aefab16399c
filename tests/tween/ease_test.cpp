// The easing curves: exact end points, a value inside each, and the overshoot of the back curves.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/ease.h"

namespace velmora {
namespace {

TEST(Ease, EndPointsAndInnerValues) {
    struct Case {
        Ease ease;
        float t, expected;  // values worked out by hand from the curve's formula
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InOutBack, 0.5f, 0.5f},       {Ease::InOutBack, 0.75f, 1.0996818f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(easeName(c.ease));
        EXPECT_FLOAT_EQ(applyEase(c.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(applyEase(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-6f) << "t = " << c.t;
    }
}

TEST(Ease, BackCurvesOvershoot) {
    // In-back dips below the start before it leaves; in-out-back also passes the end.
    float minIn = 1, maxInOut = 0;
    for (int i = 0; i <= 100; ++i) {
        minIn = std::fmin(minIn, applyEase(Ease::InBack, i / 100.0f));
        maxInOut = std::fmax(maxInOut, applyEase(Ease::InOutBack, i / 100.0f));
    }
    EXPECT_NEAR(minIn, -0.1f, 0.01f);
    EXPECT_NEAR(maxInOut, 1.1f, 0.01f);
}

}  // namespace
}  // namespace velmora
