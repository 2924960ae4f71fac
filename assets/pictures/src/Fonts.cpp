/*
 * Adds font files to fontconfig's current configuration and reports which file Pango resolves a
 * face to, so a caller can check that a registered file is the one in use.
 */
#include "Fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

bool Fonts::registerFile(const std::string& path) {
    return FcConfigAppFontAddFile(FcConfigGetCurrent(),
                                  reinterpret_cast<const FcChar8*>(path.c_str())) == FcTrue;
}

std::string Fonts::fileFor(const std::string& face) {
    // Asks Pango's own font map, the one the pictures are drawn with.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontDescription* description = pango_font_description_from_string(face.c_str());
    // A size is set because the face strings carry none; only the file path is read from the
    // result.
    pango_font_description_set_absolute_size(description, 24 * PANGO_SCALE);
    PangoFont* font = pango_font_map_load_font(map, context, description);
    std::string file;
    if (font && PANGO_IS_FC_FONT(font)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(pango_fc_font_get_pattern(PANGO_FC_FONT(font)), FC_FILE, 0, &path) ==
            FcResultMatch) {
            // The path belongs to the font's pattern, so it is copied before the font is released.
            file = reinterpret_cast<const char*>(path);
        }
    }
    if (font) {
        g_object_unref(font);
    }
    pango_font_description_free(description);
    g_object_unref(context);
    return file;
}
