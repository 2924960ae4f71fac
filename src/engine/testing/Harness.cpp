/*
 * Drives the shared Runtime from test code. The constructor installs a view, a renderer and a
 * scene, and the destructor resets the Runtime. Scene positions go through sceneToView on their
 * way in, and each single touch or wheel event is followed by one fixed step, so taps and drags
 * are built from those calls. The tag search uses visitTree's parent-first walk, while printTree
 * keeps its own to know the depth.
 */
#include "engine/testing/Harness.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/render/ImageDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"

namespace engine {

Harness::Harness(Size designSize, Size frameSize, ResolutionPolicy policy)
    : nullRenderer_(frameSize) {
    Runtime& runtime = Runtime::shared();
    runtime.reset();
    runtime.view() = View(frameSize, designSize, policy);
    // A renderer that is already current stays so; madeCurrent_ records whether the destructor has
    // one to withdraw.
    if (!Renderer::current()) {
        Renderer::setCurrent(&nullRenderer_);
        madeCurrent_ = true;
    }
    runtime.setRenderer(&nullRenderer_);
    runtime.runWithScene(Scene::create());
    decodeAhead(false);
}

Harness::~Harness() {
    // The decoder is shared and outlives the harness, so the worker is turned on again here.
    decodeAhead(true);
    Runtime::shared().reset();
    // Another renderer may have become current since, and must not be cleared. nullRenderer_
    // itself is still alive here, as members go after this body.
    if (madeCurrent_ && Renderer::current() == &nullRenderer_) {
        Renderer::setCurrent(nullptr);
    }
}

Scene* Harness::scene() const {
    return Runtime::shared().runningScene();
}

void Harness::decodeAhead(bool on) {
    ImageDecoder::shared().setDecodingAhead(on);
}

void Harness::useRenderer(Renderer* renderer) {
    Runtime::shared().setRenderer(renderer);
}

void Harness::advance(double seconds) {
    Runtime::shared().advance(seconds);
}

void Harness::step() {
    Runtime::shared().step(Runtime::kFixedStep);
}

Point Harness::sceneToView(Point scenePoint) const {
    const View& view = Runtime::shared().view();
    return view.windowToView(view.sceneToWindow(scenePoint));
}

void Harness::touchDown(Point scenePoint, int id) {
    Runtime::shared().touchBegan(id, sceneToView(scenePoint));
    step();
}

void Harness::touchMove(Point scenePoint, int id) {
    Runtime::shared().touchMoved(id, sceneToView(scenePoint));
    step();
}

void Harness::touchUp(Point scenePoint, int id) {
    Runtime::shared().touchEnded(id, sceneToView(scenePoint));
    step();
}

void Harness::touchCancel(Point scenePoint, int id) {
    Runtime::shared().touchCancelled(id, sceneToView(scenePoint));
    step();
}

void Harness::tap(Point scenePoint, int id) {
    touchDown(scenePoint, id);
    touchUp(scenePoint, id);
}

void Harness::drag(Point from, Point to, int moves, double seconds, int id) {
    touchDown(from, id);
    // Zero or negative counts become one move, which also keeps the divisions below valid.
    moves = moves < 1 ? 1 : moves;
    // The steps taken by the touch calls count towards the time.
    int framesPerMove = static_cast<int>(seconds / Runtime::kFixedStep / moves) - 1;
    for (int i = 1; i <= moves; ++i) {
        // The last share is exactly 1, so the drag ends on `to`: four moves cover 0.25, 0.5, 0.75
        // and 1.
        float share = static_cast<float>(i) / static_cast<float>(moves);
        // With a step of 0.01 s, 0.25 s over 10 moves gives 2.5, cut to 2, less the touch's own
        // step: one waiting step. Short drags get zero or less and skip this loop.
        for (int f = 0; f < framesPerMove; ++f) {
            step();
        }
        touchMove(from + (to - from) * share, id);
    }
    touchUp(to, id);
}

void Harness::wheel(Point scenePoint, float lines) {
    Runtime::shared().wheel(sceneToView(scenePoint), lines);
    step();
}

bool Harness::captureFrame(const std::string& path) {
    Renderer* renderer = Runtime::shared().renderer();
    if (!renderer) {
        return false;
    }
    bool done = false;
    bool written = false;
    renderer->captureNextFrame(path, [&](bool success, const std::string&) {
        done = true;
        written = success;
    });
    Runtime::shared().drawFrame();
    // Some renderers report on the following frame.
    for (int i = 0; i < 3 && !done; ++i) {
        step();
    }
    // Still false if no report has come by now.
    return written;
}

void Harness::visitTree(const Node* root, const std::function<void(const Node*)>& visitor) {
    if (!root) {
        return;
    }
    visitor(root);
    for (const Node* child : root->children()) {
        visitTree(child, visitor);
    }
}

std::string Harness::className(const Node* node) {
    const char* mangled = typeid(*node).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Only a leading namespace is cut, 8 characters long: "engine::Node" becomes "Node".
    if (name.rfind("engine::", 0) == 0) {
        name = name.substr(8);
    }
    return name;
}

std::string Harness::printTree(const Node* root) {
    std::string text;
    std::function<void(const Node*, int)> print = [&](const Node* node, int depth) {
        text += std::string(static_cast<std::size_t>(depth) * 2, ' ') + className(node) + " " +
                node->description() + "\n";
        for (const Node* child : node->children()) {
            print(child, depth + 1);
        }
    };
    if (root) {
        print(root, 0);
    }
    return text;
}

Node* Harness::findByTag(const Node* root, int tag) {
    Node* found = nullptr;
    visitTree(root, [&](const Node* node) {
        // The walk cannot stop early, so the first match is held against later ones; a parent wins
        // over its descendants.
        if (!found && node->tag() == tag) {
            found = const_cast<Node*>(node);
        }
    });
    return found;
}

}  // namespace engine
