/*
 * Checks how a view fits a fixed design size into a window frame, and how points travel from
 * window pixels through view points to scene coordinates and back. The policy fixes the scale of
 * each axis, and the scene size is the frame divided by that scale. Window and view y run down
 * from the top, scene y runs up from the bottom. Changing the frame or the design recomputes the
 * results from the values currently held.
 */
#include <gtest/gtest.h>

#include "engine/render/View.h"

namespace engine {
namespace {

const Size kDesign(750, 1334);

// The launch's choice between the policies, applied to the phones and tablets it must serve.
struct PolicyCase {
    const char* name;
    Size frame;
    ResolutionPolicy policy;
    Size scene;
    float scaleX;
    float scaleY;
};

TEST(ViewTest, PoliciesGiveSceneSizeAndScale) {
    // A kept axis sets one scale for both: 1080 / 750 = 1.44, so the scene height is 1920 / 1.44 =
    // 1333.33. Stretch keeps the design size and scales each axis by itself. A zero frame must
    // give scale 1 rather than a division by zero.
    const PolicyCase cases[] = {
        {"phone 1080x1920 keeps width",
         {1080, 1920},
         ResolutionPolicy::KeepWidth,
         {750, 1333.3334f},
         1.44f,
         1.44f},
        {"tall phone 1080x2340 keeps height",
         {1080, 2340},
         ResolutionPolicy::KeepHeight,
         {615.6923f, 1334},
         1.7541229f,
         1.7541229f},
        {"tablet 1536x2048 keeps width",
         {1536, 2048},
         ResolutionPolicy::KeepWidth,
         {750, 1000},
         2.048f,
         2.048f},
        {"small 480x800 stretches",
         {480, 800},
         ResolutionPolicy::Stretch,
         {750, 1334},
         0.64f,
         0.5997001f},
        {"landscape 1334x750 keeps height",
         {1334, 750},
         ResolutionPolicy::KeepHeight,
         {2372.7413f, 1334},
         0.5622189f,
         0.5622189f},
        {"zero frame keeps design", {0, 0}, ResolutionPolicy::KeepWidth, {750, 1334}, 1, 1},
    };
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.name);
        View view(c.frame, kDesign, c.policy);
        EXPECT_NEAR(view.sceneSize().width, c.scene.width, 0.01f);
        EXPECT_NEAR(view.sceneSize().height, c.scene.height, 0.01f);
        EXPECT_NEAR(view.scaleX(), c.scaleX, 1e-4f);
        EXPECT_NEAR(view.scaleY(), c.scaleY, 1e-4f);
        EXPECT_EQ(view.visibleRect().origin, Point(0, 0));
        EXPECT_EQ(view.visibleRect().size, view.sceneSize());
        // No insets have been set, so the safe area is the whole visible rectangle.
        EXPECT_EQ(view.safeAreaRect(), view.visibleRect());
    }
}

TEST(ViewTest, ConvertsBetweenWindowViewAndScene) {
    // Stretched on purpose: the two axes scale differently, so a swapped axis shows.
    View view({500, 1000}, {250, 250}, ResolutionPolicy::Stretch);
    struct Row {
        Point pixel;
        Point viewPoint;
        Point scene;
    };
    // The scales are 500 / 250 = 2 and 1000 / 250 = 4. Pixel (100, 800) is view point (50, 200),
    // and flipping y gives 250 - 200 = 50.
    const Row rows[] = {
        {{0, 0}, {0, 0}, {0, 250}},
        {{500, 1000}, {250, 250}, {250, 0}},
        {{100, 800}, {50, 200}, {50, 50}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(view.windowToView(row.pixel), row.viewPoint);
        EXPECT_EQ(view.viewToScene(row.viewPoint), row.scene);
        EXPECT_EQ(view.windowToScene(row.pixel), row.scene);
        EXPECT_EQ(view.sceneToWindow(row.scene), row.pixel);
    }
    // A scene rectangle becomes a pixel rectangle given by its top-left corner.
    EXPECT_EQ(view.sceneToWindow(Rect(10, 20, 30, 40)), Rect(20, 760, 60, 160));
}

TEST(ViewTest, ResizeAndPolicyChangeRecompute) {
    View view({1080, 1920}, kDesign, ResolutionPolicy::KeepWidth);
    view.setFrameSize({1080, 2340});
    // The width still sets the scale of 1.44, so only the height changes: 2340 / 1.44 = 1625.
    EXPECT_NEAR(view.sceneSize().height, 1625.0f, 0.01f);
    view.setDesignResolution(kDesign, ResolutionPolicy::KeepHeight);
    // The new policy is applied to the resized frame, not the one given at construction.
    EXPECT_NEAR(view.sceneSize().width, 615.69f, 0.01f);
    EXPECT_FLOAT_EQ(view.contentScale(), 2340.0f / 1334.0f);
}

TEST(ViewTest, SafeAreaLeavesOutInsets) {
    View view({1080, 2340}, kDesign, ResolutionPolicy::KeepHeight);
    float scale = view.scaleY();
    // Insets are given in pixels, hence the multiplication by the scale. The second value is taken
    // off the top (high scene y) and the fourth off the bottom.
    view.setSafeAreaInsets(0, 100 * scale, 0, 50 * scale);
    Rect safe = view.safeAreaRect();
    EXPECT_NEAR(safe.minY(), 50, 1e-3);
    EXPECT_NEAR(safe.maxY(), 1334 - 100, 1e-3);
    EXPECT_NEAR(safe.size.width, view.sceneSize().width, 1e-3);
}

}  // namespace
}  // namespace engine
