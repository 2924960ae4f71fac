#pragma once

#include <string>

#include "Icons.h"
#include "Picture.h"

// Buttons, headers, bars, panels and popups of the screens, at the size the screens show them on
// the 750 x 1334 design screen. Words are Japanese, in the rounded face; digits and Latin
// capitals in the display face.
namespace ui_pictures {

// A pill button with a label (and an optional icon left of it).
Picture labelButton(const std::string& name, int width, int height, const std::string& label,
                    Rgb color, bool withIcon = false, Icon icon = Icon::Play);
// A round white button with an icon.
Picture roundIconButton(const std::string& name, int size, Icon icon);
// A square tile of the settings menu: icon over a label.
Picture settingsTile(const std::string& name, Icon icon, const std::string& label, Rgb color,
                     bool muted = false);
// A full-width header band with a title.
Picture header(const std::string& name, int width, int height, const std::string& title, Icon icon);
// The full-width closing bar (check mark) of the catalog, unlock and ranking screens.
Picture checkBar(const std::string& name, Rgb color, bool withMark);
Picture arrowButton(const std::string& name, bool left);
Picture checkSymbol();
Picture pageIndicator();

Picture plant();
Picture tunnel();
// The rounded corners of the board's rim (top or bottom, the right ones mirrored) and the
// rounded end of the tray's panel (the right end mirrored); the screen fills the straight parts
// between them with plain colour.
Picture boardFrameCorner(bool bottom);
Picture trayPanelEnd();
Picture constructDecor();
Picture robotAppearBanner();
Picture gameOverBand();
Picture gameOverMessage();
Picture settingsDim();
Picture settingsPanel();
Picture reviewBox();
Picture retryBox();
Picture scoreRankBoard();
Picture centerPartItem(const std::string& name, int state);  // 0 locked, 1 unlocked, 2 selected
Picture watchAdPopup();
Picture adsNotAvailable();
Picture rankingBackground();
Picture rankingRow();
Picture credits();
Picture robotInfoUnknown();

}  // namespace ui_pictures
