// One drag step of the image map editor over a 6000 x 4000 picture, with 1,000 areas and with
// one, next to a full repaint of the drawing surface in the same run. A step is what a mouse
// move costs while a rectangle is dragged: the move (hit test, status text, the rubber band's
// old and new outlines) and the painting of what it changed; the full repaint paints the whole
// surface, picture and areas, once. Both are painted offscreen into the same target through
// the surface's own painting. Each is timed as the median of runs over at least a second.
//
//   bench_imagemap_drag
#include "app/imagemap/IMSelectImageMain.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using vm::app::TMapSurface;
using vm::imagemap::AreaShape;
using vm::imagemap::MapArea;

// The median of the seconds `step` takes, over runs for at least `seconds` (at least 5 runs).
double medianSeconds(const std::function<void()> &step, double seconds)
{
    std::vector<double> times;
    const auto begun = std::chrono::steady_clock::now();
    while (times.size() < 5 ||
           std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count() <
               seconds) {
        const auto started = std::chrono::steady_clock::now();
        step();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A picture of `size` with something on it, as a photograph would have.
QImage picture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    for (int y = 0; y < size.height(); y += 100)
        for (int x = 0; x < size.width(); x += 100)
            p.fillRect(x, y, 100, 100,
                       QColor::fromHsv((x / 100 * 7 + y / 100 * 13) % 360, 90, 220));
    return image;
}

QList<MapArea> areas(int count, QSize size)
{
    QRandomGenerator random(7);
    QList<MapArea> list;
    for (int i = 0; i < count; ++i) {
        const int x = random.bounded(size.width() - 200);
        const int y = random.bounded(size.height() - 200);
        list.append({AreaShape::Rectangle,
                     {x, y, x + 20 + random.bounded(180), y + 20 + random.bounded(180)},
                     QStringLiteral("page%1.htm").arg(i),
                     {},
                     {}});
    }
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QSize size(6000, 4000);
    const QImage image = picture(size);
    std::printf("A drag step over a %d x %d picture against a full repaint of the surface "
                "(median ms)\n",
                size.width(), size.height());
    std::printf("%-8s %14s %14s %10s\n", "areas", "drag step", "full repaint", "ratio");
    for (int count : {1000, 1}) {
        TMapSurface surface;
        surface.setPicture(image);
        surface.setAreas(areas(count, size));
        QImage target(surface.size(), QImage::Format_ARGB32_Premultiplied);
        // A drag from the middle, the mouse moving one pixel at a time to the lower right and
        // back: the rubber band is about 2000 by 1500 pixels.
        surface.press({2000, 1500});
        surface.moveTo({4000, 3000});
        int step = 0;
        const double dragStep = medianSeconds(
            [&] {
                const int d = (step++ % 200) < 100 ? 1 : -1;
                const QPoint next = surface.currentPoint() + QPoint(d, d);
                surface.moveTo(next);
                const QRegion changed = surface.lastChange();
                surface.render(&target, changed.boundingRect().topLeft(), changed,
                               QWidget::DrawChildren);
            },
            1.0);
        const double full = medianSeconds(
            [&] {
                surface.render(&target, QPoint(), QRegion(surface.rect()), QWidget::DrawChildren);
            },
            1.0);
        std::printf("%-8d %14.3f %14.3f %9.1fx\n", count, dragStep * 1000.0, full * 1000.0,
                    full / dragStep);
        surface.release();
    }
    return 0;
}
