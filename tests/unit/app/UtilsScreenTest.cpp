/*
 * Checks how screen density and pixel distances reported by the host turn into scene units, and
 * where the landmarks of the visible rectangle lie. The fixture puts a registry of fake host
 * functions behind HostCalls, and a test fills it with hostReports() when the host is meant to
 * answer. The conversion joins two sources, the host's screen size and the view's design
 * resolution, so a test that expects a real result sets both. Backend and runtime are shared by
 * the whole process and are put back after use.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/Utils.h"
#include "app/VisibleRect.h"
#include "engine/platform/HostCalls.h"
#include "engine/render/View.h"
#include "engine/runtime/Runtime.h"
#include "platform/HostClasses.h"

namespace {

using engine::HostCalls;

class UtilsScreenTest : public ::testing::Test {
  protected:
    // The registry starts empty, so until hostReports() runs a test sees a host that answers none
    // of these calls.
    void SetUp() override { HostCalls::setBackend(registry_); }
    void TearDown() override {
        HostCalls::setBackend(nullptr);
        engine::Runtime::shared().reset();
    }

    // Registers the three answers of the fake activity. The lambdas capture by value because they
    // are called long after these parameters are gone.
    void hostReports(float density, int width, int height) {
        registry_->add(HostClasses::kActivity, HostClasses::kGetDensity,
                       HostClasses::kGetDensitySignature,
                       [=](const HostCalls::Arguments&) { return HostCalls::Value{density}; });
        registry_->add(HostClasses::kActivity, HostClasses::kGetScreenWidth,
                       HostClasses::kScreenSizeSignature,
                       [=](const HostCalls::Arguments&) { return HostCalls::Value{width}; });
        registry_->add(HostClasses::kActivity, HostClasses::kGetScreenHeight,
                       HostClasses::kScreenSizeSignature,
                       [=](const HostCalls::Arguments&) { return HostCalls::Value{height}; });
    }

    std::shared_ptr<HostCalls::Registry> registry_ = std::make_shared<HostCalls::Registry>();
};

TEST_F(UtilsScreenTest, DensityFallsBackToOneWithoutAHost) {
    EXPECT_EQ(Utils::getScreenScale(), 1.0f);
    // Asking again after the host begins to answer shows that the fallback of 1 was not kept from
    // the first call.
    hostReports(3.0f, 1080, 1920);
    EXPECT_EQ(Utils::getScreenScale(), 3.0f);
}

TEST_F(UtilsScreenTest, PixelsBecomeSceneUnitsAlongEachAxis) {
    auto& view = engine::Runtime::shared().view();
    view.setFrameSize({1080, 1920});
    // Keeping the width gives a scale of 1080 / 750 = 1.44 and a visible height of 1920 / 1.44 =
    // 1333.3, slightly less than the design height of 1334.
    view.setDesignResolution({750, 1334}, engine::ResolutionPolicy::KeepWidth);
    hostReports(3.0f, 1080, 1920);
    // 150 pixels * 750 / 1080 = 104.1667 units. The density of 3 plays no part in this result.
    EXPECT_NEAR(Utils::convertToOpenGLPoint(150, Utils::Orientation::Horizontal), 104.1667f, 1e-3f);
    EXPECT_NEAR(Utils::convertToOpenGLPoint(150, Utils::Orientation::Vertical),
                150.0f * view.visibleRect().size.height / 1920.0f, 1e-3f);
}

TEST_F(UtilsScreenTest, UnknownScreenSizeGivesZero) {
    engine::Runtime::shared().view().setFrameSize({1080, 1920});
    // First the host gives no size at all, then it reports a size of zero. Both must end in 0 and
    // not in a division by zero.
    EXPECT_EQ(Utils::convertToOpenGLPoint(150, Utils::Orientation::Horizontal), 0.0f);
    hostReports(2.0f, 0, 0);
    EXPECT_EQ(Utils::convertToOpenGLPoint(150, Utils::Orientation::Horizontal), 0.0f);
    EXPECT_EQ(Utils::convertToOpenGLPoint(150, Utils::Orientation::Vertical), 0.0f);
}

TEST(VisibleRectTest, LandmarksOfTheVisibleRectangle) {
    auto& view = engine::Runtime::shared().view();
    view.setFrameSize({1080, 2340});
    // Keeping the height gives a scale of 2340 / 1334 = 1.754, so the visible width is 1080 /
    // 1.754 = 615.7 and narrower than the design's 750. The landmarks below follow from it, with y
    // growing upwards from 0 to 1334.
    view.setDesignResolution({750, 1334}, engine::ResolutionPolicy::KeepHeight);
    const float w = VisibleRect::width();
    EXPECT_NEAR(w, 615.7f, 0.1f);
    EXPECT_EQ(VisibleRect::height(), 1334.0f);
    EXPECT_EQ(VisibleRect::center(), engine::Point(w / 2, 667));
    EXPECT_EQ(VisibleRect::top(), engine::Point(w / 2, 1334));
    EXPECT_EQ(VisibleRect::right(), engine::Point(w, 667));
    EXPECT_EQ(VisibleRect::leftTop(), engine::Point(0, 1334));
    EXPECT_EQ(VisibleRect::rightTop(), engine::Point(w, 1334));

    view.setFrameSize({1536, 2048});
    // The opposite case, a squarer screen: 1536 / 750 = 2.048, and 2048 / 2.048 leaves 1000 units
    // of height.
    view.setDesignResolution({750, 1334}, engine::ResolutionPolicy::KeepWidth);
    EXPECT_NEAR(VisibleRect::height(), 1000.0f, 0.01f);
    // This test does not use the fixture, so it has to reset the shared runtime itself.
    engine::Runtime::shared().reset();
}

}  // namespace
