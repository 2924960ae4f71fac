#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/View.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

class Renderer;

// Drives the engine headless for tests: a fresh Runtime with a running scene, the virtual clock,
// real touches through the event dispatcher, frame capture, and ways to look into the tree.
//
// Constructing a harness resets the Runtime, gives it a view of `frameSize` pixels for a
// `designSize` scene under `policy`, a NullRenderer of its own as the renderer (and as the
// current renderer, unless another one is already current) and a new running scene. Destroying
// it resets the Runtime again. One harness at a time.
//
// Pictures are read when first asked for, as in a build without threads: nothing is decoded
// ahead on the decoder's worker, so a screen opened by a tap is there in the frame of the tap
// and every run goes the same, frame by frame. `decodeAhead(true)` turns the worker on, as in
// the program; screens then wait for their pictures for as long as the worker takes.
//
// Touch positions are scene coordinates (origin bottom-left, y up, design units), the space in
// which nodes are placed; the harness turns them into the view coordinates a platform delivers.
// Every touch call queues the event and runs one frame, so the handlers have run on return.
class Harness {
  public:
    explicit Harness(Size designSize = Size(750, 1334), Size frameSize = Size(750, 1334),
                     ResolutionPolicy policy = ResolutionPolicy::Stretch);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Scene* scene() const;
    // Draws into `renderer` (not owned) instead of the harness's NullRenderer.
    void useRenderer(Renderer* renderer);
    NullRenderer& nullRenderer() { return nullRenderer_; }
    void decodeAhead(bool on);

    void advance(double seconds);
    void step();

    void touchDown(Point scenePoint, int id = 0);
    void touchMove(Point scenePoint, int id = 0);
    void touchUp(Point scenePoint, int id = 0);
    void touchCancel(Point scenePoint, int id = 0);
    void tap(Point scenePoint, int id = 0);
    // Down at `from`, `moves` moves evenly spaced over `seconds` to `to`, up at `to`.
    void drag(Point from, Point to, int moves = 10, double seconds = 0.2, int id = 0);
    void wheel(Point scenePoint, float lines);
    Point sceneToView(Point scenePoint) const;

    // Asks the renderer for the next frame and draws it; true when the file was written.
    bool captureFrame(const std::string& path);

    // One line per node: indentation by depth, the class name, then the node's description.
    static std::string printTree(const Node* root);
    std::string printTree() const { return printTree(scene()); }

    // Depth-first, in draw order; `root` itself included.
    static Node* findByTag(const Node* root, int tag);
    Node* findByTag(int tag) const { return findByTag(scene(), tag); }
    template <typename T>
    static std::vector<T*> findAll(const Node* root) {
        std::vector<T*> found;
        visitTree(root, [&](const Node* node) {
            if (auto* match = dynamic_cast<T*>(const_cast<Node*>(node))) {
                found.push_back(match);
            }
        });
        return found;
    }
    template <typename T>
    std::vector<T*> findAll() const {
        return findAll<T>(scene());
    }
    template <typename T>
    T* findFirst() const {
        std::vector<T*> found = findAll<T>(scene());
        return found.empty() ? nullptr : found.front();
    }

    static void visitTree(const Node* root, const std::function<void(const Node*)>& visitor);
    static std::string className(const Node* node);

  private:
    NullRenderer nullRenderer_;
    bool madeCurrent_ = false;
};

}  // namespace engine
