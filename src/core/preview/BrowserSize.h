#pragma once

#include <QRect>
#include <QSize>
#include <QString>

namespace vm::preview {

// The widths "Set Browser Size" offers; NormalWidth is the panel's own.
inline constexpr int NormalWidth = 0;
inline constexpr int TargetWidths[] = {1024, 800, 640, 540};

// The label of a chosen width: "Screen size: 800 x 600" and so on; empty for any other width.
QString screenSizeLabel(int targetWidth);
// A width can be chosen on a screen at least as wide; the normal size always.
bool targetWidthAvailable(int targetWidth, int screenWidth);

// Where the view stands in its panel, and the label above it.
struct BrowserLayout {
    QRect view;
    QString label;
};

// In full-panel mode the view fills `panel`. Otherwise, for a chosen width the screen holds,
// the view is narrower than the panel by what the screen has beyond that width and the label
// names the width; a normal size, or a width above the screen's, leaves no margin and no
// label. The view is 10:6 (its height 6/10 of its width), never taller or wider than the panel,
// and centred in it.
BrowserLayout browserLayout(QSize panel, int screenWidth, int targetWidth, bool fullPanel);

} // namespace vm::preview
