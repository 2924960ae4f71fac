/*
 * Follows the app from launch to the game screen: the choice of scaling policy, the timed splash
 * with its preparation and hand-over, its behaviour in the background, and the calls made to the
 * host and ad service. The splash tests add a SplashLayer to the harness scene, advance the
 * virtual clock to chosen moments and look at what exists by then. Much of the state touched is
 * shared by the process, such as the following screen, host backend, renderer, asset paths and ad
 * service, so the fixture or the test itself puts it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/SplashLayer.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostCalls.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "platform/AdsController.h"
#include "platform/HostClasses.h"
#include "scenes/GamePlayLayer.h"
#include "scenes/SplashHandOver.h"
#include "unit/app/FreshStage.h"
#include "unit/engine/platform/TempDirectory.h"
#include "unit/platform/FakeAdService.h"

namespace {

using engine::ResolutionPolicy;
using engine::Size;

// Returns the first sprite under root that shows the given frame, or null if there is none. The
// pointer is borrowed and is good only while the tree holds the sprite.
engine::Sprite* spriteNamed(const engine::Node* root, const std::string& frame) {
    for (auto* sprite : engine::Harness::findAll<engine::Sprite>(root)) {
        if (sprite->frameName() == frame) {
            return sprite;
        }
    }
    return nullptr;
}

TEST(GameAppTest, DesignPolicyForThePhones) {
    struct Row {
        const char* device;
        Size frame;
        float density;
        ResolutionPolicy policy;
        Size scene;
    };
    // Rows whose width times density falls below 1500 are stretched: 480 x 1.5 = 720 and 1334 x 1
    // = 1334, while 750 x 2 = 1500 just passes. Of the rest, those close to the design's 750:1334
    // shape keep the width, and clearly taller or wider ones keep the height.
    const Row rows[] = {
        {"1080 x 1920 at 3", {1080, 1920}, 3.0f, ResolutionPolicy::KeepWidth, {750, 1333.33f}},
        {"tall 1080 x 2340 at 3", {1080, 2340}, 3.0f, ResolutionPolicy::KeepHeight, {615.7f, 1334}},
        {"tablet 1536 x 2048 at 2",
         {1536, 2048},
         2.0f,
         ResolutionPolicy::KeepHeight,
         {1000.5f, 1334}},
        {"square 2000 x 2000 at 1", {2000, 2000}, 1.0f, ResolutionPolicy::KeepHeight, {1334, 1334}},
        {"3000 x 5336 at 1", {3000, 5336}, 1.0f, ResolutionPolicy::KeepWidth, {750, 1334}},
        {"landscape 1334 x 750 at 1", {1334, 750}, 1.0f, ResolutionPolicy::Stretch, {750, 1334}},
        {"small 480 x 800 at 1.5", {480, 800}, 1.5f, ResolutionPolicy::Stretch, {750, 1334}},
        {"exactly 1500 wide", {750, 1334}, 2.0f, ResolutionPolicy::KeepWidth, {750, 1334}},
    };
    for (const auto& row : rows) {
        const auto policy = GameApp::designPolicyFor(row.frame, row.density);
        EXPECT_EQ(policy, row.policy) << row.device;
        // Feeding the policy to a real view checks its effect as well as the choice. For 1080 x
        // 2340, keeping the height gives 1334 x 1080 / 2340, about 615.7; for 1080 x 1920, keeping
        // the width gives 750 x 1920 / 1080, about 1333.33.
        engine::View view(row.frame, GameApp::kDesignSize, policy);
        EXPECT_NEAR(view.visibleRect().size.width, row.scene.width, 0.05f) << row.device;
        EXPECT_NEAR(view.visibleRect().size.height, row.scene.height, 0.05f) << row.device;
    }
}

// Adds the start-up state to the recorded stage. SetUp chooses the game screen as what follows the
// splash, which tests calling SplashLayer::create() without arguments rely on. TearDown clears
// that choice and the host backend before the base fixture closes the store, so neither reaches
// the next test.
class StartUpTest : public FreshStage {
  protected:
    void SetUp() override {
        FreshStage::SetUp();
        SplashHandOver::toGameScreen();
    }
    void TearDown() override {
        SplashLayer::setFollowingScreen({});
        engine::HostCalls::setBackend(nullptr);
        FreshStage::TearDown();
    }
};

TEST_F(StartUpTest, SplashFadesAndHandsOverAfterTwoPointFourSeconds) {
    auto* splash = SplashLayer::create();
    harness_.scene()->addChild(splash);
    auto* first = spriteNamed(splash, "splash_1.png");
    auto* second = spriteNamed(splash, "splash_2.png");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(audio_.currentMusic(), "bg_music_2.mp3");

    struct Moment {
        double at;
        int first;
        int second;
    };
    // The values fit straight fades of half a second: the first picture goes out from 0.7 to 1.2
    // and the second comes in from 1.2 to 1.7, so the midpoints 0.95 and 1.45 give about 127.
    // After that the second holds until 2.4.
    const Moment moments[] = {{0.6, 255, 0},  {0.95, 127, 0}, {1.2, 0, 0},
                              {1.45, 0, 127}, {1.7, 0, 255},  {2.3, 0, 255}};
    double now = 0;
    for (const auto& m : moments) {
        // advance takes a span and not a moment, so the second row moves on by 0.95 - 0.6 = 0.35
        // s.
        harness_.advance(m.at - now);
        now = m.at;
        EXPECT_NEAR(first->opacity(), m.first, 3) << "at " << m.at;
        EXPECT_NEAR(second->opacity(), m.second, 3) << "at " << m.at;
        EXPECT_EQ(harness_.findFirst<GamePlayLayer>(), nullptr) << "at " << m.at;
    }
    // The extra step carries the clock past 2.4 even if the summed spans round to slightly less.
    harness_.advance(2.4 - now + engine::Runtime::kFixedStep);
    EXPECT_EQ(harness_.findFirst<SplashLayer>(), nullptr);
    auto* game = harness_.findFirst<GamePlayLayer>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->parent(), harness_.scene());
    // The game layer replaces the splash inside the same scene; no new scene is run.
    EXPECT_EQ(engine::Runtime::shared().runningScene(), harness_.scene());
}

// The splash draws no text: SDL_ttf opens while its second picture holds still, neither with its
// first frame nor in the game screen's.
TEST_F(StartUpTest, TextLibrariesOpenWhileTheSplashHoldsStill) {
    // Looks for the library's name in the process's memory map, which Linux lists in this file
    // once the library is loaded.
    const auto ttfMapped = [] {
        std::ifstream maps("/proc/self/maps");
        const std::string all((std::istreambuf_iterator<char>(maps)),
                              std::istreambuf_iterator<char>());
        return all.find("libSDL2_ttf") != std::string::npos;
    };
    // A library mapped by an earlier test would make the first check below fail for no reason of
    // the splash's, so the test can run only in a process that has drawn no text.
    if (ttfMapped()) {
        GTEST_SKIP() << "text was drawn earlier in this process";
    }
    harness_.scene()->addChild(SplashLayer::create());
    harness_.advance(1.15);
    EXPECT_FALSE(ttfMapped()) << "opened while the pictures fade";
    // Now at 2.35 s, within the last hold and before the hand-over at 2.4, so the game screen
    // cannot be what opened the library.
    harness_.advance(1.2);
    EXPECT_TRUE(ttfMapped());
    EXPECT_EQ(harness_.findFirst<GamePlayLayer>(), nullptr);
}

// What the following screen's first frame can do ahead (its texts' faces) is done once, in the
// last hold, where the splash draws nothing, and before the screen is made.
TEST_F(StartUpTest, FollowingScreenIsPreparedOnceInTheLastHoldBeforeItIsMade) {
    int prepared = 0;
    int made = 0;
    // Starts at -1 so that a callback that never ran differs from one that saw opacity 0.
    int shownWhenPrepared = -1;
    // Declared ahead of the splash because the prepare callback captures it by reference. It is
    // filled in below, before any time passes and the callback could use it.
    engine::Sprite* second = nullptr;
    auto* splash = SplashLayer::create({.create = [&]() -> engine::Node* {
                                            ++made;
                                            // With no screen to add, the hand-over must still go
                                            // through; the test needs just the count.
                                            return nullptr;
                                        },
                                        .prefetch = nullptr,
                                        .prepare =
                                            [&] {
                                                ++prepared;
                                                shownWhenPrepared = second->opacity();
                                                EXPECT_EQ(made, 0);
                                            }});
    harness_.scene()->addChild(splash);
    second = spriteNamed(splash, "splash_2.png");
    ASSERT_NE(second, nullptr);
    // The second picture has been fully in since about 1.7 s, yet preparation has not begun at
    // 1.9; the next check finds it done by 2.3.
    harness_.advance(1.9);
    EXPECT_EQ(prepared, 0) << "not while the pictures fade";
    harness_.advance(0.4);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(shownWhenPrepared, 255) << "once the second picture is fully in";
    EXPECT_EQ(made, 0);
    harness_.advance(0.1 + engine::Runtime::kFixedStep);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(prepared, 1);
}

// A renderer that counts the textures it made that are still alive.
class CountingRenderer : public engine::NullRenderer {
  public:
    engine::RefPtr<engine::Texture> createTexture(const engine::Image& image) override {
        return made(image.width(), image.height());
    }
    engine::RefPtr<engine::Texture> createTextureToFill(int width, int height) override {
        return made(width, height);
    }

    // Each counted texture holds a reference to this number, so the renderer must outlive the
    // textures it made.
    int alive = 0;

  private:
    class Counted : public engine::Texture {
      public:
        Counted(int width, int height, int& alive)
            : Texture(width, height, nullptr), alive_(alive) {
            ++alive_;
        }
        ~Counted() override { --alive_; }

      private:
        int& alive_;
    };

    engine::RefPtr<engine::Texture> made(int width, int height) {
        engine::RefPtr<engine::Texture> texture(new Counted(width, height, alive));
        // The new texture starts with one reference and the RefPtr adds its own. Dropping the
        // first leaves the returned pointer as sole owner; otherwise the texture would never be
        // destroyed and alive would never fall back.
        texture->release();
        return texture;
    }
};

// The splash is not drawn after the hand-over, so its picture is gone before the following
// screen reads its own: the two are never held together.
TEST_F(StartUpTest, SplashPictureIsGoneBeforeTheFollowingScreenIsMade) {
    TempDirectory assets;
    std::filesystem::create_directories(assets.file("res"));
    // A 64 x 32 sheet that the list below cuts into two 32 x 32 frames side by side. A failure
    // here returns before any shared state has been changed.
    ASSERT_TRUE(engine::Image(64, 32, engine::Color(20, 40, 60))
                    .savePng(assets.file("res/splash-0001.png")));
    assets.write(
        "res/splash-0001.plist",
        "<plist><dict><key>frames</key><dict>"
        "<key>splash_1.png</key><dict><key>frame</key><string>{{0,0},{32,32}}</string></dict>"
        "<key>splash_2.png</key><dict><key>frame</key><string>{{32,0},{32,32}}</string></dict>"
        "</dict><key>metadata</key><dict><key>textureFileName</key>"
        "<string>splash-0001.png</string></dict></dict></plist>");
    engine::Files& files = engine::Files::shared();
    // The root and search paths belong to the whole process, so they are kept here and put back at
    // the end of the test.
    const std::string savedRoot = files.assetRoot();
    const std::vector<std::string> savedPaths = files.searchPaths();
    files.setAssetRoot(assets.path());
    files.setSearchPaths({"res"});
    CountingRenderer renderer;
    engine::Renderer* const savedRenderer = engine::Renderer::current();
    engine::Renderer::setCurrent(&renderer);

    int aliveWhenMade = -1;
    harness_.scene()->addChild(SplashLayer::create({.create =
                                                        [&] {
                                                            // Read at the moment the next screen is requested,
                                                            // which is when the splash's texture must already be
                                                            // gone.
                                                            aliveWhenMade = renderer.alive;
                                                            return engine::Node::create();
                                                        },
                                                    .prefetch = nullptr,
                                                    .prepare = nullptr}));
    harness_.advance(1.0);
    // One texture, not two, as both frames come from the same sheet.
    EXPECT_EQ(renderer.alive, 1) << "the splash draws from its picture";
    harness_.advance(1.4 + engine::Runtime::kFixedStep);
    EXPECT_EQ(aliveWhenMade, 0);

    // Must happen before the local renderer goes out of scope, or the current renderer would point
    // at a destroyed object.
    engine::Renderer::setCurrent(savedRenderer);
    files.setAssetRoot(savedRoot);
    files.setSearchPaths(savedPaths);
}

TEST_F(StartUpTest, SplashSwallowsTouchesAndWaitsInTheBackground) {
    int taps = 0;
    auto* beneath = engine::Node::create();
    harness_.scene()->addChild(beneath);
    auto* listener = engine::TouchListener::create();
    listener->began = [&](const engine::Touch&) {
        ++taps;
        return true;
    };
    // The listener below would count any tap the splash let through.
    engine::Runtime::shared().eventDispatcher().addTouchListener(listener, beneath);
    harness_.scene()->addChild(SplashLayer::create());

    harness_.tap({375, 667});
    EXPECT_EQ(taps, 0);

    GameApp app;
    harness_.advance(1.0);
    app.didEnterBackground();
    // Far longer than the whole 2.4 s splash, so it would have ended had its time run on in the
    // background.
    harness_.advance(10.0);
    EXPECT_NE(harness_.findFirst<SplashLayer>(), nullptr);
    app.willEnterForeground();
    // Foreground time is now 1.0 + 1.3 = 2.3 s, just short of the hand-over; the next 0.2 s takes
    // it to 2.5.
    harness_.advance(1.3);
    EXPECT_NE(harness_.findFirst<SplashLayer>(), nullptr);
    harness_.advance(0.2);
    EXPECT_EQ(harness_.findFirst<SplashLayer>(), nullptr);
    EXPECT_NE(harness_.findFirst<GamePlayLayer>(), nullptr);
}

TEST_F(StartUpTest, LaunchSetsUpScreenAssetsSplashAndAdvertising) {
    auto registry = std::make_shared<engine::HostCalls::Registry>();
    std::vector<std::string> adModule;
    // Answers the density query with 3, so a width of 1080 counts as 3240 and the tall frame set
    // below leads to KeepHeight, as in the policy table.
    registry->add(
        HostClasses::kActivity, HostClasses::kGetDensity, HostClasses::kGetDensitySignature,
        [](const engine::HostCalls::Arguments&) { return engine::HostCalls::Value{3.0f}; });
    registry->add(HostClasses::kAdModule, HostClasses::kCreateInterstitial,
                  HostClasses::kCreateInterstitialSignature,
                  [&](const engine::HostCalls::Arguments& arguments) {
                      // Joins the name and the number into one string, so a single comparison
                      // checks both arguments and how often the call was made.
                      adModule.push_back(std::get<std::string>(arguments[0]) + " " +
                                         std::to_string(std::get<int>(arguments[1])));
                      return engine::HostCalls::Value{};
                  });
    engine::HostCalls::setBackend(registry);
    auto ads = std::make_shared<FakeAdService>();
    // Set before the launch so that the ads cached during it are logged by the fake.
    AdsController::getInstance()->setService(ads);

    auto& runtime = engine::Runtime::shared();
    // The launch picks its policy from the frame size, so the size has to be in place first.
    runtime.view().setFrameSize({1080, 2340});
    GameApp app;
    ASSERT_TRUE(app.launchFinished());

    EXPECT_EQ(runtime.frameInterval(), GameApp::kFrameInterval);
    EXPECT_EQ(runtime.view().policy(), ResolutionPolicy::KeepHeight);
    EXPECT_EQ(runtime.view().designSize(), GameApp::kDesignSize);
    EXPECT_EQ(engine::Files::shared().searchPaths(),
              (std::vector<std::string>{"data", "res", "fonts", "sounds"}));
    auto* scene = runtime.runningScene();
    ASSERT_NE(scene, nullptr);
    // Fatal, because the next line indexes the first child.
    ASSERT_EQ(scene->childCount(), 1u);
    EXPECT_NE(dynamic_cast<SplashLayer*>(scene->children()[0]), nullptr);
    EXPECT_EQ(adModule, std::vector<std::string>{"zelbrin_puzzle 0"});
    EXPECT_EQ(ads->cached, (std::vector<std::string>{"gameover", "char_unlock"}));
    // The controller is shared and the fixture does not reset it, so the fake is taken out here.
    AdsController::getInstance()->setService(nullptr);
}

}  // namespace
