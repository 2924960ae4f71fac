/*
 * Builds the action that fades one panel out, then another in, and finally runs a callback. Both
 * groups are put together when the action is created.
 */
#include "scenes/PanelCrossFade.h"

#include <utility>
#include <vector>

#include "engine/actions/BoundAction.h"
#include "engine/actions/CallFunction.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Together.h"
#include "engine/scene/Node.h"

namespace {

// Gives the panel and each direct child a fade of its own, all running together. The children are
// listed at this moment, so one added later does not fade, nor do deeper descendants.
template <typename Fade>
engine::IntervalAction* fadeWithChildren(engine::Node* panel) {
    std::vector<engine::IntervalAction*> fades{
        engine::BoundAction::create(panel, Fade::create(PanelCrossFade::kFadeSeconds))};
    for (engine::Node* child : panel->children()) {
        fades.push_back(
            engine::BoundAction::create(child, Fade::create(PanelCrossFade::kFadeSeconds)));
    }
    return engine::Together::create(fades);
}

}  // namespace

engine::Action* PanelCrossFade::create(engine::Node* outgoing, engine::Node* incoming,
                                       std::function<void()> done) {
    return engine::Sequence::create({fadeWithChildren<engine::FadeOut>(outgoing),
                                     fadeWithChildren<engine::FadeIn>(incoming),
                                     engine::CallFunction::create(std::move(done))});
}
