#include "Fonts.h"

#include <fontconfig/fontconfig.h>

bool Fonts::registerFile(const std::string& path) {
    return FcConfigAppFontAddFile(FcConfigGetCurrent(),
                                  reinterpret_cast<const FcChar8*>(path.c_str())) == FcTrue;
}
