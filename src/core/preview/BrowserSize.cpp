/*
 * Works out where a browser view stands in its panel and how it is labelled when a narrower screen
 * is simulated. The layout depends only on the numbers passed in.
 */
#include "core/preview/BrowserSize.h"

#include <algorithm>

namespace vm::preview {

QString screenSizeLabel(int targetWidth)
{
    switch (targetWidth) {
    case 1024:
        return QStringLiteral("Screen size: 1024 x 768");
    case 800:
        return QStringLiteral("Screen size: 800 x 600");
    case 640:
        return QStringLiteral("Screen size: 640 x 480");
    case 540:
        return QStringLiteral("Screen size: 540 x 245 (WebTV)");
    default:
        return {};
    }
}

bool targetWidthAvailable(int targetWidth, int screenWidth)
{
    return targetWidth == NormalWidth || screenWidth >= targetWidth;
}

BrowserLayout browserLayout(QSize panel, int screenWidth, int targetWidth, bool fullPanel)
{
    BrowserLayout layout;
    // Negative sides count as 0, which also keeps the clamp below valid: its upper bound must not
    // be under its lower one.
    const int panelWidth = std::max(0, panel.width());
    const int panelHeight = std::max(0, panel.height());
    if (fullPanel) {
        layout.view = QRect(0, 0, panelWidth, panelHeight);
        return layout;
    }
    int margin = 0;
    if (targetWidth != NormalWidth && screenWidth >= targetWidth) {
        margin = screenWidth - targetWidth;
        layout.label = screenSizeLabel(targetWidth);
    }
    // Panel 1000 x 700, screen 1280, target 800: the margin is 480, so the view is 520 wide, 312
    // high and starts at (240, 194).
    const int width = std::clamp(panelWidth - margin, 0, panelWidth);
    const int height = std::min(int(qint64(width) * 6 / 10), panelHeight);
    layout.view = QRect((panelWidth - width) / 2, (panelHeight - height) / 2, width, height);
    return layout;
}

} // namespace vm::preview
