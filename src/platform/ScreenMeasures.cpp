#include "platform/ScreenMeasures.h"

#include "engine/platform/HostCalls.h"
#include "engine/runtime/Runtime.h"
#include "platform/HostClasses.h"

namespace ScreenMeasures {

float density() {
    return engine::HostCalls::callStaticFloat(HostClasses::kActivity, HostClasses::kGetDensity,
                                              HostClasses::kGetDensitySignature)
        .value_or(1.0f);
}

// length x visible / (pixels / d) / d reduces to length x visible / pixels, so the density
// cancels out; a host that reports no screen size (0 pixels) gives 0 rather than a division by
// zero.
float toSceneUnits(float length, Orientation orientation) {
    const bool horizontal = orientation == Orientation::Horizontal;
    const char* method = horizontal ? HostClasses::kGetScreenWidth : HostClasses::kGetScreenHeight;
    const int pixels = engine::HostCalls::callStaticInt(HostClasses::kActivity, method,
                                                        HostClasses::kScreenSizeSignature)
                           .value_or(0);
    if (pixels == 0) {
        return 0.0f;
    }
    const engine::Size visible = engine::Runtime::shared().view().visibleRect().size;
    return length * (horizontal ? visible.width : visible.height) / static_cast<float>(pixels);
}

}  // namespace ScreenMeasures
