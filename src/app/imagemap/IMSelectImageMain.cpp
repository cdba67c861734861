/*
 * Lets the user draw rectangles, circles and polygons over a picture and turns them into image map
 * markup. The surface turns mouse positions into picture points, keeps the list of areas and
 * repaints only the regions a step changed; the window around it adds the menu, the URL dialogs
 * and the code view. The window's m_origins runs parallel to the surface's areas and says which
 * item of a map read earlier each one came from, or -1 for a new one, so both lists must change
 * together. A session begins with startNewMap or startFromMap, and codeText gives the text once
 * Create Code has filled Memo.
 */
#include "app/imagemap/IMSelectImageMain.h"

#include "app/common/UserInteraction.h"
#include "app/imagemap/ImageMapURL.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vm::app {

using imagemap::AreaShape;
using imagemap::MapArea;

namespace {

constexpr int Margin = 30; // the surface is the picture and this much more each way
constexpr int Reach = 2;   // how far a drawn outline reaches beyond its corners
const QColor Yellow(255, 255, 0);

// Areas and mouse points are held in picture coordinates; this shift is made only for drawing and
// repaint regions. TMapSurface::picturePoint goes the other way.
QPoint onSurface(QPoint picturePoint)
{
    return picturePoint + QPoint(TMapSurface::Offset, TMapSurface::Offset);
}

// The smallest rectangle of the surface that holds the drawing of `area`.
QRect areaBounds(const MapArea &area)
{
    const QList<int> &c = area.coords;
    QRect r;
    switch (area.shape) {
    case AreaShape::Rectangle:
        if (c.size() == 4)
            r = QRect(QPoint(c[0], c[1]), QPoint(c[2], c[3]));
        break;
    case AreaShape::Circle:
        // The extra 1 counts the centre pixel: centre 50,40 with radius 10 gives a square of 21
        // from 40,30 to 60,50.
        if (c.size() == 3)
            r = QRect(c[0] - c[2], c[1] - c[2], 2 * c[2] + 1, 2 * c[2] + 1);
        break;
    case AreaShape::Polygon: {
        // Takes the numbers in pairs and ignores an odd one at the end. Each corner counts as one
        // pixel, since an empty rectangle would add nothing to the union.
        for (qsizetype i = 0; i + 1 < c.size(); i += 2)
            r |= QRect(c[i], c[i + 1], 1, 1);
        break;
    }
    }
    return r.normalized().translated(TMapSurface::Offset, TMapSurface::Offset);
}

QRect reach(const QRect &r)
{
    // The right and bottom sides get one more because drawRect paints a pixel past the QRect
    // there. A side from 10 to 20 is drawn to 21 and widened to 8 to 23.
    return r.adjusted(-Reach, -Reach, Reach + 1, Reach + 1);
}

// The band along the edges of `r` that a drawn outline covers.
QRegion outline(const QRect &r)
{
    if (r.isNull())
        return {};
    const QRect outer = reach(r);
    // For a side from 10 to 50 the outer one runs from 8 to 53 and the inner one from 13 to 47, so
    // only the band between is repainted. A side of 6 pixels or less leaves no inner part, and the
    // whole outer rectangle is taken.
    const QRect inner = r.adjusted(Reach + 1, Reach + 1, -Reach - 1, -Reach - 1);
    return inner.isValid() ? QRegion(outer).subtracted(QRegion(inner)) : QRegion(outer);
}

QPolygon polygonOf(const QList<int> &c)
{
    QPolygon polygon;
    for (qsizetype i = 0; i + 1 < c.size(); i += 2)
        polygon << onSurface(QPoint(c[i], c[i + 1]));
    return polygon;
}

// Draws with the pen and brush the caller has set, so it serves for finished areas and for the
// circle being dragged. A rectangle or circle with the wrong count of numbers is not drawn.
void drawArea(QPainter &p, const MapArea &area)
{
    const QList<int> &c = area.coords;
    switch (area.shape) {
    case AreaShape::Rectangle:
        if (c.size() == 4)
            p.drawRect(QRect(onSurface({c[0], c[1]}), onSurface({c[2], c[3]})));
        break;
    case AreaShape::Circle:
        if (c.size() == 3)
            p.drawEllipse(onSurface({c[0], c[1]}), c[2], c[2]);
        break;
    case AreaShape::Polygon:
        p.drawPolygon(polygonOf(c));
        break;
    }
}

QString coordsText(const QList<int> &coords)
{
    QStringList numbers;
    for (int n : coords)
        numbers.append(QString::number(n));
    return numbers.join(u',');
}

} // namespace

// ---- The drawing surface --------------------------------------------------------------------

TMapSurface::TMapSurface(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"PaintBox1"_s);
    setCursor(Qt::CrossCursor);
    // Without tracking, moves would arrive only while a button is held, and the highlight, the
    // status text and the polygon's loose side would not follow the mouse.
    setMouseTracking(true);
    // Qt no longer clears the background, so painting must cover every exposed pixel; the first
    // fillRect in paintPart does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(Margin, Margin);
}

void TMapSurface::setPicture(const QImage &picture)
{
    m_picture = QPixmap::fromImage(picture);
    // One picture pixel must be one surface unit, or the drawn areas would not lie on the pixels
    // their coordinates name.
    m_picture.setDevicePixelRatio(1.0);
    m_pictureSize = picture.size();
    // A picture of 200 by 100 gives a surface of 230 by 130.
    setFixedSize(m_pictureSize + QSize(Margin, Margin));
    update();
}

void TMapSurface::setAreas(const QList<MapArea> &areas)
{
    m_areas = areas;
    // The index belonged to the old list. No areaAdded is emitted here, so the window sets
    // m_origins itself whenever it calls this.
    m_highlighted = -1;
    update();
}

// Emits no areaAdded, unlike release() and closePolygon(), so a caller that keeps a list beside
// the areas must add its own entry.
void TMapSurface::appendArea(const MapArea &area)
{
    m_areas.append(area);
    changed(reach(areaBounds(area)));
}

void TMapSurface::removeArea(int index)
{
    if (index < 0 || index >= m_areas.size())
        return;
    // The bounds are taken while the area is still in the list; they are what has to be repainted
    // once it is gone.
    const QRect bounds = reach(areaBounds(m_areas[index]));
    m_areas.removeAt(index);
    if (m_highlighted == index)
        m_highlighted = -1;
    else if (m_highlighted > index)
        --m_highlighted;
    changed(bounds);
}

void TMapSurface::setAreaTexts(int index, const QString &url, const QString &alt,
                               const QString &target)
{
    if (index < 0 || index >= m_areas.size())
        return;
    // The texts are not drawn, so nothing is repainted; the coordinates stay as they are.
    m_areas[index].url = url;
    m_areas[index].alt = alt;
    m_areas[index].target = target;
}

QPoint TMapSurface::picturePoint(QPointF position) const
{
    // floor, not a plain cast, because a cast rounds towards zero: a position of -0.5 must become
    // -1, not 0. The result is then clamped, so a drag that leaves the picture still gives a
    // usable point.
    const QPoint p(int(std::floor(position.x())) - Offset, int(std::floor(position.y())) - Offset);
    return imagemap::clampToPicture(p, m_pictureSize);
}

void TMapSurface::forgetHighlight()
{
    if (m_highlighted < 0)
        return;
    // The region needs the index, so it is worked out before the index is cleared.
    const QRegion old = outline(areaBounds(m_areas[m_highlighted]));
    m_highlighted = -1;
    changed(old);
}

// The region covered by the drawing as it stands now. Callers take it before and after they change
// the state and repaint both, which wipes the old outline and draws the new one. Called only after
// the change, it would leave the old outline on the surface.
QRegion TMapSurface::shapeInProgress() const
{
    if (!m_corners.isEmpty()) {
        // Only the last side follows the mouse; the rest stand.
        QRect r = QRect(onSurface(m_corners.back()), onSurface(m_current)).normalized();
        return QRegion(reach(r));
    }
    if (!m_dragging)
        return {};
    if (shape == AreaShape::Circle) {
        const MapArea circle = imagemap::circleArea(m_start, m_current, m_pictureSize);
        if (circle.coords.isEmpty())
            return {};
        const QRect bounds = reach(areaBounds(circle));
        // The bounds are already widened by `reach`, so the inner ellipse is set in by 6 to leave
        // a ring. A radius of 50 gives bounds of 106 and an inner ellipse of 94. A circle too
        // small for an inner ellipse is repainted whole.
        const QRect inner =
            bounds.adjusted(2 * Reach + 2, 2 * Reach + 2, -2 * Reach - 2, -2 * Reach - 2);
        QRegion ring(bounds, QRegion::Ellipse);
        if (inner.isValid())
            ring -= QRegion(inner, QRegion::Ellipse);
        return ring;
    }
    return outline(QRect(onSurface(m_start), onSurface(m_current)).normalized());
}

void TMapSurface::changed(const QRegion &region)
{
    // An empty region is recorded too, so m_lastChange always describes the latest call and not an
    // older one.
    m_lastChange = region;
    if (!region.isEmpty())
        update(region);
}

void TMapSurface::press(QPoint point)
{
    if (shape == AreaShape::Polygon) {
        const QRegion before = shapeInProgress();
        // A second press on the same point adds no corner, so a corner is not doubled by clicking
        // twice in place.
        if (m_corners.isEmpty() || m_corners.back() != point)
            m_corners.append(point);
        m_current = point;
        changed(before + shapeInProgress());
        return;
    }
    m_dragging = true;
    m_start = point;
    m_current = point;
    // The drag has no size yet, so nothing is repainted; the first move draws the outline.
    m_lastChange = {};
}

void TMapSurface::moveTo(QPoint point)
{
    QRegion dirty;
    const int hit = imagemap::hitTest(m_areas, point);
    // The highlight is repainted only when the mouse enters or leaves an area, both the old frame
    // and the new one. Moves within the same area cost nothing here.
    if (hit != m_highlighted) {
        if (m_highlighted >= 0)
            dirty += outline(areaBounds(m_areas[m_highlighted]));
        if (hit >= 0)
            dirty += outline(areaBounds(m_areas[hit]));
        m_highlighted = hit;
    }
    emit statusChanged(imagemap::statusText(point, hit >= 0 ? m_areas[hit].url : QString()));
    // Outside a drag or an open polygon, m_current is left alone, so the point set by a right
    // press still stands when the context menu acts on it.
    if (m_dragging || !m_corners.isEmpty()) {
        dirty += shapeInProgress();
        m_current = point;
        dirty += shapeInProgress();
    }
    changed(dirty);
}

void TMapSurface::release()
{
    if (!m_dragging)
        return;
    // Must come before m_dragging is cleared, since shapeInProgress() gives an empty region once
    // no drag is on.
    const QRegion band = shapeInProgress();
    m_dragging = false;
    const MapArea area = shape == AreaShape::Circle
                             ? imagemap::circleArea(m_start, m_current, m_pictureSize)
                             : imagemap::rectangleArea(m_start, m_current);
    // Empty coordinates mean the drag made no area. Only its outline is wiped and no areaAdded
    // goes out, so m_origins gets no entry.
    if (area.coords.isEmpty()) {
        changed(band);
        return;
    }
    m_areas.append(area);
    changed(band + reach(areaBounds(area)));
    // Sent after the append, so the new area is already last in the list when the window adds its
    // matching -1.
    emit areaAdded();
}

void TMapSurface::closePolygon()
{
    // With fewer than three corners the polygon stays open and can go on growing.
    if (m_corners.size() < 3)
        return;
    // Covers the loose side to the mouse, which may lie outside the bounds of the finished polygon
    // and would otherwise stay visible.
    const QRegion before = shapeInProgress();
    const MapArea area = imagemap::polygonArea(m_corners);
    m_corners.clear();
    m_areas.append(area);
    changed(before + reach(areaBounds(area)));
    emit areaAdded();
}

void TMapSurface::dropPolygon()
{
    if (m_corners.isEmpty())
        return;
    // shapeInProgress() covers only the last side, but here all sides vanish, so the repaint takes
    // the rectangle around every corner and the mouse point.
    QRect r;
    for (const QPoint &p : m_corners)
        r |= QRect(onSurface(p), QSize(1, 1));
    r |= QRect(onSurface(m_current), QSize(1, 1));
    m_corners.clear();
    changed(reach(r));
}

void TMapSurface::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // Each rectangle of what changed is painted by itself: a drag step changes thin strips
    // along the outlines, and only those are drawn again.
    // A region of many small rectangles (a circle's ring) is painted in one pass under its clip.
    const QRegion &region = event->region();
    // The clip holds the painting to the region itself, although paintPart is handed the whole
    // bounding rectangle.
    if (region.rectCount() > 16) {
        p.setClipRegion(region);
        paintPart(p, region.boundingRect());
        return;
    }
    // The clip is needed for each rectangle: an area reaching past it would lay its half-clear
    // yellow a second time on pixels outside and darken them.
    for (const QRect &r : region) {
        p.setClipRect(r);
        paintPart(p, r);
    }
}

// Paints from back to front: margin, frame, picture, areas, highlight, then the shape being drawn.
// The caller must have set the clip, because the shapes are drawn whole and not cut to `exposed`.
void TMapSurface::paintPart(QPainter &p, const QRect &exposed)
{
    const QRect picture(QPoint(Offset, Offset), m_pictureSize);
    // The margin, the frame around the picture, then the picture's exposed part.
    p.fillRect(exposed, palette().window());
    p.setPen(palette().dark().color());
    p.setBrush(Qt::NoBrush);
    p.drawRect(picture.adjusted(-2, -2, 1, 1));
    // The light lines go over the right and bottom sides of the dark rectangle, which makes the
    // picture look sunken. One pixel stays free between frame and picture.
    p.setPen(palette().light().color());
    p.drawLine(picture.left() - 1, picture.bottom() + 2, picture.right() + 2, picture.bottom() + 2);
    p.drawLine(picture.right() + 2, picture.top() - 1, picture.right() + 2, picture.bottom() + 2);
    // Only the exposed part is copied. The source rectangle is shifted back by Offset because the
    // pixmap starts at 0,0.
    const QRect shown = exposed & picture;
    if (!shown.isEmpty() && !m_picture.isNull())
        p.drawPixmap(shown.topLeft(), m_picture, shown.translated(-Offset, -Offset));

    QColor fill = Yellow;
    // 96 of 255 is about 38 percent, so the picture shows through the filled areas.
    fill.setAlpha(96);
    p.setPen(QPen(Yellow, 1));
    p.setBrush(fill);
    for (const MapArea &area : m_areas)
        if (reach(areaBounds(area)).intersects(exposed))
            drawArea(p, area);
    if (m_highlighted >= 0 && m_highlighted < m_areas.size()) {
        // The highlight is a dotted rectangle around the bounds for every shape, circles and
        // polygons too, which is why moveTo repaints it with `outline`.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(areaBounds(m_areas[m_highlighted]).adjusted(-1, -1, 0, 0));
    }
    // What is being drawn: an outline, or a polygon's sides so far and the side to the mouse.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Yellow, 1, Qt::DashLine));
    if (!m_corners.isEmpty()) {
        QPolygon sides;
        for (const QPoint &c : m_corners)
            sides << onSurface(c);
        sides << onSurface(m_current);
        p.drawPolyline(sides);
    } else if (m_dragging) {
        if (shape == AreaShape::Circle) {
            // The same call as in release(), so the dashed circle is the one that will be stored.
            const MapArea circle = imagemap::circleArea(m_start, m_current, m_pictureSize);
            if (!circle.coords.isEmpty())
                drawArea(p, circle);
        } else {
            p.drawRect(QRect(onSurface(m_start), onSurface(m_current)).normalized());
        }
    }
}

void TMapSurface::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = picturePoint(event->position());
    if (event->button() == Qt::LeftButton) {
        press(point);
    } else if (!m_dragging) {
        // The context menu acts on the point a right press sets.
        m_current = point;
    }
}

void TMapSurface::mouseMoveEvent(QMouseEvent *event)
{
    moveTo(picturePoint(event->position()));
}

void TMapSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        release();
}

void TMapSurface::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first click of the pair has already set the last corner, so the second only closes. With
    // any other shape a double click counts as a press, and a quick second drag still starts.
    if (event->button() == Qt::LeftButton && shape == AreaShape::Polygon && drawingPolygon()) {
        closePolygon();
        return;
    }
    mousePressEvent(event);
}

void TMapSurface::contextMenuEvent(QContextMenuEvent *event)
{
    // No menu while a shape is under way, so areas cannot be deleted in the middle of a drawing.
    if (m_dragging || drawingPolygon())
        return;
    emit contextMenuWanted(event->globalPos());
}

// ---- The editor window ----------------------------------------------------------------------

TIMMainForm::TIMMainForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"IMMainForm"_s);
    setWindowTitle(u"DIZEzo"_s);
    setSizeGripEnabled(true);

    // Made without a parent because setWidget hands it to the scroll area, which then owns it.
    PaintBox1 = new TMapSurface;
    MapPanel = new QScrollArea(this);
    MapPanel->setObjectName(u"MapPanel"_s);
    MapPanel->setWidget(PaintBox1);
    MapPanel->setWidgetResizable(false);
    MapPanel->setFrameShape(QFrame::NoFrame);

    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(u"BottomPanel"_s);
    CreateCodeButton = new QPushButton(u"Create Code"_s, BottomPanel);
    CreateCodeButton->setObjectName(u"CreateCodeButton"_s);
    ShapeCombo = new QComboBox(BottomPanel);
    ShapeCombo->setObjectName(u"ShapeCombo"_s);
    ShapeCombo->addItems({u"Rectangle"_s, u"Circle"_s, u"Polygon"_s});
    auto *bottom = new QHBoxLayout(BottomPanel);
    bottom->setContentsMargins(20, 6, 8, 6);
    bottom->addWidget(CreateCodeButton);
    bottom->addWidget(ShapeCombo);
    bottom->addStretch();

    CodePanel = new QWidget(this);
    CodePanel->setObjectName(u"CodePanel"_s);
    Memo = new QPlainTextEdit(CodePanel);
    Memo->setObjectName(u"Memo"_s);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ToMapButton = new QPushButton(u"To Map"_s, CodePanel);
    ToMapButton->setObjectName(u"ToMapButton"_s);
    CancelButton = new QPushButton(u"Cancel"_s, CodePanel);
    CancelButton->setObjectName(u"CancelButton"_s);
    OKButton = new QPushButton(u"OK"_s, CodePanel);
    OKButton->setObjectName(u"OKButton"_s);
    auto *codeButtons = new QHBoxLayout;
    codeButtons->addWidget(ToMapButton);
    codeButtons->addStretch();
    codeButtons->addWidget(CancelButton);
    codeButtons->addSpacing(8 - codeButtons->spacing());
    codeButtons->addWidget(OKButton);
    codeButtons->addSpacing(20);
    auto *code = new QVBoxLayout(CodePanel);
    code->setContentsMargins(0, 0, 0, 6);
    code->addWidget(Memo);
    code->addLayout(codeButtons);
    CodePanel->hide();
    // Otherwise Enter in the dialog could press one of these buttons.
    for (QPushButton *b : {CreateCodeButton, ToMapButton, CancelButton, OKButton})
        b->setAutoDefault(false);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    StatusLabel = new QLabel(StatusBar1);
    StatusLabel->setObjectName(u"StatusLabel"_s);
    StatusLabel->setFont(QFont(u"Monospace"_s));
    StatusBar1->addWidget(StatusLabel, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(MapPanel, 1);
    column->addWidget(CodePanel, 1);
    column->addWidget(BottomPanel);
    column->addWidget(StatusBar1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    Delete1 = PopupMenu1->addAction(u"Delete Block"_s, this, &TIMMainForm::Delete1Click);
    DeleteAll1 = PopupMenu1->addAction(u"Delete All"_s, this, &TIMMainForm::DeleteAll1Click);
    LinkURL1 = PopupMenu1->addAction(u"Area URL"_s, this, &TIMMainForm::LinkURL1Click);
    DefaultURL1 = PopupMenu1->addAction(u"Default URL"_s, this, &TIMMainForm::DefaultURL1Click);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TIMMainForm::PopupMenu1Popup);

    connect(PaintBox1, &TMapSurface::statusChanged, StatusLabel, &QLabel::setText);
    // The surface adds drawn areas at the end of its list, so a -1 at the end of m_origins keeps
    // both lists in step.
    connect(PaintBox1, &TMapSurface::areaAdded, this, [this] { m_origins.append(-1); });
    connect(PaintBox1, &TMapSurface::contextMenuWanted, this,
            [this](const QPoint &at) { PopupMenu1->popup(at); });
    connect(ShapeCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Done before the shape changes, since the open corners make sense only for a polygon.
        PaintBox1->dropPolygon();
        // The index is cast straight to AreaShape, so the entries of ShapeCombo must keep the
        // order of the enum. The clamp turns the -1 of an empty selection into 0.
        PaintBox1->shape = AreaShape(std::clamp(index, 0, 2));
    });
    connect(CreateCodeButton, &QPushButton::clicked, this, &TIMMainForm::CreateMap1Click);
    connect(OKButton, &QPushButton::clicked, this, &TIMMainForm::OKButtonClick);
    connect(ToMapButton, &QPushButton::clicked, this, &TIMMainForm::ToMapButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TIMMainForm::CancelButtonClick);
}

// The shared end of startNewMap and startFromMap, which set the areas and m_origins first. It
// shows the map view before measuring the window.
void TIMMainForm::start(const QImage &picture)
{
    PaintBox1->setPicture(picture);
    StatusLabel->setText(imagemap::statusText({0, 0}, QString()));
    showMapView(true);
    // As large as the picture needs, at least 400 by 300, never beyond the work area.
    const QSize surface = PaintBox1->size();
    // A picture 1000 wide has a surface of 1030 and asks for 1034.
    const int width = std::max(400, surface.width() + 4);
    const int height = std::max(300, surface.height() + BottomPanel->sizeHint().height() +
                                         StatusBar1->sizeHint().height() + 20);
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, width, height);
    // On a work area 1920 wide, a picture 3000 wide asks for 3034 and gets 1904; the scroll area
    // then shows the rest.
    resize(std::min(width, area.width() - 16), std::min(height, area.height() - 40));
}

void TIMMainForm::startNewMap(const QImage &picture, const QString &mapName,
                              const QString &imageLine)
{
    m_mapName = mapName;
    m_imageLine = imageLine;
    // An empty m_readMap makes makeCode write a whole new map instead of refilling one that was
    // read.
    m_readMap.reset();
    m_defaultUrl = u"*"_s;
    PaintBox1->setAreas({});
    m_origins.clear();
    start(picture);
}

void TIMMainForm::startFromMap(const QImage &picture, const imagemap::ReadMap &map)
{
    m_mapName = map.name;
    m_imageLine.clear();
    m_readMap = map;
    m_defaultUrl = map.defaultUrl;
    QList<MapArea> areas;
    m_origins.clear();
    for (qsizetype i = 0; i < map.items.size(); ++i) {
        // Verbatim items get no area but still count in the numbering: a verbatim item followed by
        // two areas gives m_origins 1 and 2. makeCode needs those positions to put each area back.
        if (map.items[i].verbatim)
            continue;
        areas.append(map.items[i].area);
        m_origins.append(int(i));
    }
    PaintBox1->setAreas(areas);
    start(picture);
}

QString TIMMainForm::codeText() const
{
    // Memo holds plain "\n" line ends, while the markup uses "\r\n". CreateMap1Click makes the
    // opposite change, and edits made in Memo are part of the result.
    return Memo->toPlainText().replace(u'\n', u"\r\n"_s);
}

QString TIMMainForm::makeCode() const
{
    const QList<MapArea> &areas = PaintBox1->areas();
    if (!m_readMap)
        return imagemap::mapCode(m_imageLine, m_mapName, areas, m_defaultUrl);
    // Each area back in the place of the one it came from; areas drawn since go last.
    imagemap::ReadMap map = *m_readMap;
    // The items are rebuilt from m_readMap, which stays unchanged, so the code can be made again
    // after more editing.
    map.items.clear();
    for (qsizetype i = 0; i < m_readMap->items.size(); ++i) {
        if (m_readMap->items[i].verbatim) {
            map.items.append(m_readMap->items[i]);
            continue;
        }
        // An item whose number is no longer in m_origins was deleted and is left out. With items
        // A, verbatim, B, after deleting A and drawing C, m_origins is 2, -1 and the result is
        // verbatim, B, C.
        const qsizetype at = m_origins.indexOf(int(i));
        if (at >= 0)
            map.items.append({false, {}, areas[at]});
    }
    for (qsizetype j = 0; j < areas.size(); ++j)
        if (m_origins.value(j, -1) < 0)
            map.items.append({false, {}, areas[j]});
    map.defaultUrl = m_defaultUrl;
    return imagemap::writeReadMap(map);
}

void TIMMainForm::showMapView(bool map)
{
    CodePanel->setVisible(!map);
    MapPanel->setVisible(map);
    BottomPanel->setVisible(map);
}

void TIMMainForm::PopupMenu1Popup()
{
    // currentPoint() is where the right press landed, so the entries for a single area are enabled
    // only when that point hits one.
    const bool inArea = imagemap::hitTest(PaintBox1->areas(), PaintBox1->currentPoint()) >= 0;
    Delete1->setEnabled(inArea);
    LinkURL1->setEnabled(inArea);
    DeleteAll1->setEnabled(true);
    DefaultURL1->setEnabled(true);
}

void TIMMainForm::Delete1Click()
{
    const int index = imagemap::hitTest(PaintBox1->areas(), PaintBox1->currentPoint());
    if (index < 0)
        return;
    PaintBox1->removeArea(index);
    // The same index in both lists; leaving this out would tie every later area to the wrong item
    // of the read map.
    m_origins.removeAt(index);
}

void TIMMainForm::DeleteAll1Click()
{
    Message question;
    question.text = u"This will clear all the selected areas from the\r\nimage map. Are you sure "
                    "you want to continue?"_s;
    question.caption = u"DIZEzo"_s;
    question.icon = MessageIcon::Error;
    question.buttons = MessageButton::Yes | MessageButton::No;
    if (userInteraction().message(question) != MessageButton::Yes)
        return;
    PaintBox1->setAreas({});
    // m_readMap is kept, so verbatim items of a map that was read still appear in the code after
    // all areas are gone.
    m_origins.clear();
}

void TIMMainForm::LinkURL1Click()
{
    const int index = imagemap::hitTest(PaintBox1->areas(), PaintBox1->currentPoint());
    if (index < 0)
        return;
    const MapArea &area = PaintBox1->areas()[index];
    TIMURLForm form(this);
    form.showArea(coordsText(area.coords), area.url, area.target, area.alt);
    if (form.exec() != QDialog::Accepted)
        return;
    // Only the three texts are written back; the coordinates are shown in the form but stay as
    // drawn.
    PaintBox1->setAreaTexts(index, form.URLEdit->text(), form.AltEdit->text(),
                            form.TargetEdit->text());
}

void TIMMainForm::DefaultURL1Click()
{
    TIMURLForm form(this);
    form.showDefault(m_defaultUrl);
    if (form.exec() != QDialog::Accepted)
        return;
    m_defaultUrl = form.URLEdit->text();
}

void TIMMainForm::CreateMap1Click()
{
    // An unfinished polygon is no area and would not be in the code, so it is dropped before the
    // view changes.
    PaintBox1->dropPolygon();
    // The text is made from the areas at every click and replaces whatever Memo held.
    Memo->setPlainText(makeCode().replace(u"\r\n"_s, u"\n"_s));
    showMapView(false);
    OKButton->setFocus();
}

void TIMMainForm::OKButtonClick()
{
    accept();
}

void TIMMainForm::ToMapButtonClick()
{
    showMapView(true);
    // The highlight dates from before the code view and the mouse is now elsewhere; the next move
    // finds a new one.
    PaintBox1->forgetHighlight();
}

void TIMMainForm::CancelButtonClick()
{
    reject();
}

void TIMMainForm::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // While a polygon is open, Enter and Escape belong to it: Enter closes it, or does nothing
    // below three corners, and Escape drops it. Without this, Escape would reach QDialog and end
    // the whole editor.
    if (MapPanel->isVisible() && PaintBox1->drawingPolygon() && (enter || key == Qt::Key_Escape)) {
        if (enter)
            PaintBox1->closePolygon();
        else
            PaintBox1->dropPolygon();
        event->accept();
        return;
    }
    // Enter in the map view stops here, before QDialog can look for a default button. Other keys,
    // and Enter in the code view, go on to QDialog.
    if (enter && MapPanel->isVisible()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vm::app
