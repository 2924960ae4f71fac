/*
 * Checks how SDL events turn into calls on an input sink. A test pushes hand-made events onto
 * SDL's queue, drains it with one pump() call and compares the sink's log, in order, with the
 * expected lines. The queue belongs to the whole process, so SetUp empties it and the log before a
 * test pushes anything.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OffscreenWindow.h"
#include "engine/input/InputSink.h"
#include "engine/render/View.h"
#include "engine/sdl/SdlEventPump.h"

namespace engine {
namespace {

// Writes each call down as "<what> <id> <x>,<y>" in view coordinates.
class RecordingSink : public InputSink {
  public:
    void touchBegan(int id, Point p) override { add("began", id, p); }
    void touchMoved(int id, Point p) override { add("moved", id, p); }
    void touchEnded(int id, Point p) override { add("ended", id, p); }
    void touchCancelled(int id, Point p) override { add("cancelled", id, p); }
    void wheel(Point, float lines) override { log.push_back("wheel " + std::to_string(lines)); }
    void keyPressed(Key key) override {
        log.emplace_back(key == Key::Escape ? "escape" : key == Key::F12 ? "f12" : "other key");
    }
    void windowResized(int w, int h) override {
        log.push_back("resized " + std::to_string(w) + "x" + std::to_string(h));
    }
    void quitRequested() override { log.emplace_back("quit"); }

    void add(const char* what, int id, Point p) {
        // The casts cut off fractions, so the tests use positions that land on whole view units.
        log.push_back(std::string(what) + " " + std::to_string(id) + " " +
                      std::to_string(static_cast<int>(p.x)) + "," +
                      std::to_string(static_cast<int>(p.y)));
    }
    std::vector<std::string> log;
};

// The 200 x 200 pixel window shows a 100 x 400 design area stretched: x halves, y doubles.
class SdlEventPumpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = testing::offscreenWindow();
        ASSERT_TRUE(window);
        pump = std::make_unique<SdlEventPump>(*window, view, sink);
        // Opening the window may leave events of its own in the queue; without this drain they
        // could show up in a test's log and in its event count.
        pump->pump();
        sink.log.clear();
    }

    void mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // Fills in no button state, so a drag has to be recognised from the button events pushed
    // before it.
    void mouseMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // Positions are fractions of the window, not pixels: (0.5, 0.25) becomes 0.5 * 100, 0.25 * 400
    // = 50,100 in the view.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void key(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }

    SdlWindow* window = nullptr;
    View view{Size(200, 200), Size(100, 400), ResolutionPolicy::Stretch};
    RecordingSink sink;
    // Declared last, so it is destroyed before the sink and the view it was built with.
    std::unique_ptr<SdlEventPump> pump;
};

TEST_F(SdlEventPumpTest, MouseDragIsFingerZero) {
    mouseMotion(10, 10);  // no button held: no touch
    mouseButton(SDL_MOUSEBUTTONDOWN, 20, 30);
    mouseMotion(40, 50);
    mouseButton(SDL_MOUSEBUTTONDOWN, 40, 50, SDL_BUTTON_RIGHT);
    mouseButton(SDL_MOUSEBUTTONUP, 60, 70);
    mouseMotion(80, 90);
    // All six events count, though three log nothing: the motion before the press, the right
    // button and the motion after the release.
    EXPECT_EQ(pump->pump(), 6);
    EXPECT_EQ(sink.log,
              (std::vector<std::string>{"began 0 10,60", "moved 0 20,100", "ended 0 30,140"}));
}

TEST_F(SdlEventPumpTest, FingersKeepTheirOwnIds) {
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 78, 1.0f, 1.0f);
    finger(SDL_FINGERMOTION, 77, 0.25f, 0.5f);
    finger(SDL_FINGERUP, 77, 0.25f, 0.5f);
    finger(SDL_FINGERMOTION, 77, 0.1f, 0.1f);  // lifted already: ignored
    finger(SDL_FINGERUP, 78, 1.0f, 1.0f);
    pump->pump();
    // Touch ids start at 1, as 0 is the mouse: SDL's 77 becomes 1 and 78 becomes 2, and 78 keeps
    // its 2 after 77 has lifted.
    EXPECT_EQ(sink.log,
              (std::vector<std::string>{"began 1 50,100", "began 2 100,400", "moved 1 25,200",
                                        "ended 1 25,200", "ended 2 100,400"}));
}

TEST_F(SdlEventPumpTest, WheelKeysResizeAndQuit) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -2.0f;  // turned towards the user
    SDL_PushEvent(&wheel);
    key(SDLK_ESCAPE);
    key(SDLK_F12);
    key(SDLK_a);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    // The event is given no size, so the expected 200x200 has to come from the window.
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    SDL_PushEvent(&resized);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    pump->pump();
    // The wheel's sign is turned round: -2 from SDL arrives as 2 lines.
    EXPECT_EQ(sink.log, (std::vector<std::string>{"wheel 2.000000", "escape", "f12", "other key",
                                                  "resized 200x200", "quit"}));
}

}  // namespace
}  // namespace engine
