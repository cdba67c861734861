/*
 * Lets the user choose colours and styles for three markup classes in a modal dialog, with each
 * choice shown at once on a sample page. A click on a swatch or a style box copies that row's
 * selected swatch into a working colour, and the sample is then reformatted from the working
 * colours and the boxes. Filling the dialog from code sets swatches, working colours and boxes
 * separately, so a colour outside the 16 swatches is kept. The sample's text stays the same and
 * only its character formats change. The same dialog serves later calls with the same parent, so
 * it is refilled before each run and read after it.
 */
#include "app/colouring/HTMLTagColour.h"

#include "app/common/DialogButtons.h"
#include "app/common/SuspendedUpdates.h"
#include "app/common/WaitCursor.h"
#include "app/common/WindowPlacement.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace vm::app {

namespace {

using colouring::ClassRun;
using colouring::ColourClass;

// One swatch: its stored colour, compared as a whole number by indexOf, and the Latin-1 name shown
// as its tool tip.
struct GridColour {
    quint32 value; // 0x00BBGGRR
    const char *name;
};
// The order matters: a swatch's place here is its grid index, and the fallback indices below point
// into this table. Moving a row means changing them too.
constexpr std::array<GridColour, TColourGrid::colourCount> gridColours{{
    {0x000000, "black"},
    {0x000080, "maroon"},
    {0x008000, "green"},
    {0x008080, "olive"},
    {0x800000, "navy"},
    {0x800080, "purple"},
    {0x808000, "teal"},
    {0x808080, "grey"},
    {0xC0C0C0, "silver"},
    {0x0000FF, "red"},
    {0x00FF00, "lime"},
    {0x00FFFF, "yellow"},
    {0xFF0000, "blue"},
    {0xFF00FF, "fuchsia"},
    {0xFFFF00, "aqua"},
    {0xFFFFFF, "white"},
}};

// The grid index shown for a colour that is none of the 16: blue for tags, red for attributes,
// black for comments.
constexpr int tagFallbackIndex = 12;
constexpr int paramFallbackIndex = 9;
constexpr int commentFallbackIndex = 0;

constexpr int cellSize = 20;   // one swatch with the room for its selection frame
// Three pixels leave room for the two one-pixel frame lines of the selected cell and one blank
// pixel before the swatch.
constexpr int swatchInset = 3; // between the cell's edge and the swatch

// Unpacks the stored byte order, red lowest and blue highest, into Qt's red, green, blue order.
// For example 0x000080 gives QColor(128, 0, 0), which is maroon; the top byte is ignored.
QColor colourFromStored(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The sample page: nested tags, attributes with quoted and unquoted values, a declaration and
// two comments; one line is indented by a tab.
const QString samplePage =
    QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                   "<HTML>\n"
                   "<HEAD>\n"
                   "<TITLE>Tag colouring sample</TITLE>\n"
                   "</HEAD>\n"
                   "<!-- The page starts here -->\n"
                   "<BODY BGCOLOR=\"#FFFFFF\" TEXT=black>\n"
                   "<H1 ALIGN=center>A sample page</H1>\n"
                   "<P>Plain text, <B>bold and <I>bold italic</I></B> text.</P>\n"
                   "<TABLE BORDER=1 WIDTH=\"80%\">\n"
                   "\t<TR><TD><A HREF=\"index.htm\">A link</A></TD></TR>\n"
                   "</TABLE>\n"
                   "<!-- End of the table -->\n"
                   "</BODY>");

} // namespace

// Works on a copy in which characters are replaced one for one, never added or removed, so the run
// positions found there also hold for the caller's text.
QList<ClassRun> sampleClasses(QStringView text)
{
    // Range colouring opens a comment with "<!-". Giving every other "<!" a '-' after it lets
    // range colouring classify the sample; a "<!" at the end or followed by '>' (which must
    // still close the comment) is painted as a comment afterwards.
    QString classified = text.toString();
    // Start positions of the "<!" pairs that could not be given a '-'; they are painted by hand
    // after the range colouring.
    QList<qsizetype> shortOpeners;
    // The bound i + 1 keeps the second character readable and gives no rounds for empty text or a
    // single character. "<!DOCTYPE" becomes "<!-OCTYPE", while "<!--" already has its '-' and
    // stays as it was.
    for (qsizetype i = 0; i + 1 < classified.size(); ++i) {
        if (classified[i] != u'<' || classified[i + 1] != u'!')
            continue;
        if (i + 2 == classified.size() || classified[i + 2] == u'>')
            shortOpeners.append(i);
        else
            classified[i + 2] = u'-';
    }

    // From here on only positions and classes count; the altered characters never reach the
    // caller.
    const QList<ClassRun> runs = colouring::rangeClasses(classified);
    if (shortOpeners.isEmpty())
        return runs;

    // One class per character, so the short openers can overwrite parts of runs without splitting
    // them. Characters that no run covers stay Text, and every run must lie inside the text.
    QList<ColourClass> classes(classified.size(), ColourClass::Text);
    for (const ClassRun &run : runs)
        for (int i = run.start; i < run.start + run.length; ++i)
            classes[i] = run.cls;
    // Paints up to three characters, "<!" and the '>' after it. At the end of the text std::min
    // cuts this to the two that exist.
    for (qsizetype opener : shortOpeners)
        for (qsizetype i = opener; i < std::min(opener + 3, classified.size()); ++i)
            classes[i] = ColourClass::Comment;

    // Joins neighbours of equal class back into runs that cover the whole text without gaps. For
    // "<!>" all three characters are Comment, so the result is the single run with start 0 and
    // length 3.
    QList<ClassRun> merged;
    for (int i = 0; i < classes.size(); ++i) {
        if (!merged.isEmpty() && merged.last().cls == classes[i])
            ++merged.last().length;
        else
            merged.append(ClassRun{i, 1, classes[i]});
    }
    return merged;
}

// ---- TColourGrid ----

TColourGrid::TColourGrid(QWidget *parent) : QWidget(parent)
{
    // Takes the focus by Tab as well as by click; without a focus policy the Left and Right keys
    // would not reach the grid.
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

// An index out of range is clamped, not refused: -1 gives the first colour, black, and 16 gives
// the last, white.
quint32 TColourGrid::colourAt(int index)
{
    return gridColours.at(std::size_t(std::clamp(index, 0, colourCount - 1))).value;
}

QString TColourGrid::colourName(int index)
{
    return QString::fromLatin1(
        gridColours.at(std::size_t(std::clamp(index, 0, colourCount - 1))).name);
}

// Compares the whole 32-bit value, so a colour with anything in its top byte matches no swatch and
// gives -1.
int TColourGrid::indexOf(quint32 colour)
{
    for (int i = 0; i < colourCount; ++i)
        if (gridColours[std::size_t(i)].value == colour)
            return i;
    return -1;
}

// Clamps the index and repaints only on a change. It emits no signal; the mouse and key handlers
// do that themselves, which lets code fill the grid without starting the dialog's click handling.
void TColourGrid::setSelectedIndex(int index)
{
    index = std::clamp(index, 0, colourCount - 1);
    if (index == m_selected)
        return;
    m_selected = index;
    update();
}

int TColourGrid::indexAt(const QPoint &point) const
{
    // Negative x must be caught before the division, which rounds towards zero: -5 / 20 is 0 and
    // would hit the first swatch.
    if (point.y() < 0 || point.y() >= cellSize || point.x() < 0)
        return -1;
    // With cells of 20 pixels, x = 45 gives index 2, and x = 320, just past the last cell, gives
    // 16 and so -1.
    const int index = point.x() / cellSize;
    return index < colourCount ? index : -1;
}

QRect TColourGrid::cellRect(int index) const
{
    return QRect(index * cellSize, 0, cellSize, cellSize);
}

QSize TColourGrid::sizeHint() const
{
    return QSize(colourCount * cellSize, cellSize);
}

bool TColourGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = indexAt(help->pos());
        if (index < 0) {
            // Off the swatches an older tip is hidden, and the ignored event may go on to the
            // parent widget.
            QToolTip::hideText();
            event->ignore();
        } else {
            // Passing the cell as the tip's rectangle makes Qt hide the tip when the mouse leaves
            // that cell, so a neighbour does not keep the wrong name.
            QToolTip::showText(help->globalPos(), colourName(index), this, cellRect(index));
        }
        return true;
    }
    return QWidget::event(event);
}

void TColourGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int i = 0; i < colourCount; ++i) {
        // A one-pixel outline drawn by drawRect reaches one pixel beyond the rectangle's width and
        // height, hence the extra -1. The rectangle is 13 wide, the drawn swatch 14, and 3 pixels
        // stay free on each side of the 20-pixel cell.
        const QRect swatch =
            cellRect(i).adjusted(swatchInset, swatchInset, -swatchInset - 1, -swatchInset - 1);
        painter.setPen(palette().color(QPalette::Mid));
        painter.setBrush(colourFromStored(colourAt(i)));
        painter.drawRect(swatch);
    }
    // The selected swatch gets a frame of two lines around it.
    const QRect frame = cellRect(m_selected).adjusted(0, 0, -1, -1);
    // Without this the brush of the last swatch would still be set, and the frame would be filled
    // over the selected colour.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(frame);
    painter.setPen(palette().color(QPalette::Base));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = cellRect(m_selected);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void TColourGrid::mousePressEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || index < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The signal follows even when the swatch was already selected. The dialog relies on this: a
    // fallback swatch that merely stands in for another colour can be clicked to take its colour
    // for real.
    setSelectedIndex(index);
    Q_EMIT clicked(index);
}

void TColourGrid::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    if (event->key() == Qt::Key_Left)
        step = -1;
    else if (event->key() == Qt::Key_Right)
        step = 1;
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The selection does not wrap round. At either end the key is used up, but nothing moves and
    // no signal is sent.
    const int index = m_selected + step;
    if (index >= 0 && index < colourCount) {
        setSelectedIndex(index);
        Q_EMIT clicked(index);
    }
}

// ---- TRotatedLabel ----

TRotatedLabel::TRotatedLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

// The text is laid out as usual and then turned, so width and height swap: a label of 60 by 16
// asks for 16 by 60.
QSize TRotatedLabel::sizeHint() const
{
    return QLabel::sizeHint().transposed();
}

QSize TRotatedLabel::minimumSizeHint() const
{
    return QLabel::minimumSizeHint().transposed();
}

void TRotatedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The origin moves to the bottom left corner before the turn, so a point (x, y) lands on (y,
    // height - x). Turning first would move the origin along the turned axes and put the text
    // outside the widget.
    painter.translate(0, height());
    painter.rotate(-90);
    // Turned, the label's bottom edge is the left one: the text starts there.
    const QRect turned(0, 0, height(), width());
    style()->drawItemText(&painter, turned, Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), text(), foregroundRole());
}

// ---- TTagColourForm ----

TTagColourForm::TTagColourForm(QWidget *parent) : QDialog(parent)
{
    // formFor looks for an existing dialog by this name, so the two must stay the same, or each
    // call would build another dialog.
    setObjectName(QStringLiteral("TagColourForm"));
    setWindowTitle(QStringLiteral("Vellumark - Tag Colouring"));

    // Builds the swatch row and its caption together; the label comes back through the reference
    // parameter, which sets the matching member.
    const auto makeGrid = [this](const QString &name, const QString &caption, QLabel *&label) {
        auto *grid = new TColourGrid(this);
        grid->setObjectName(name);
        label = new QLabel(caption, this);
        return grid;
    };
    TagColorGrid =
        makeGrid(QStringLiteral("TagColorGrid"), QStringLiteral("Tag  colour"), TagColourLabel);
    ParamColorGrid = makeGrid(QStringLiteral("ParamColorGrid"), QStringLiteral("Parameter colour"),
                              ParamColourLabel);
    CommentColorGrid = makeGrid(QStringLiteral("CommentColorGrid"),
                                QStringLiteral("Comment colour"), CommentColourLabel);

    BoldLabel = new TRotatedLabel(QStringLiteral("Bold"), this);
    ItalicLabel = new TRotatedLabel(QStringLiteral("Italic"), this);
    UnderlineLabel = new TRotatedLabel(QStringLiteral("Underline"), this);

    const auto makeCheck = [this](const QString &name) {
        auto *check = new QCheckBox(this);
        check->setObjectName(name);
        return check;
    };
    TagBoldCheck = makeCheck(QStringLiteral("TagBoldCheck"));
    TagItalicCheck = makeCheck(QStringLiteral("TagItalicCheck"));
    TagUnderlineCheck = makeCheck(QStringLiteral("TagUnderlineCheck"));
    ParamBoldCheck = makeCheck(QStringLiteral("ParamBoldCheck"));
    ParamItalicCheck = makeCheck(QStringLiteral("ParamItalicCheck"));
    ParamUnderlineCheck = makeCheck(QStringLiteral("ParamUnderlineCheck"));
    CommentBoldCheck = makeCheck(QStringLiteral("CommentBoldCheck"));
    CommentItalicCheck = makeCheck(QStringLiteral("CommentItalicCheck"));
    CommentUnderlineCheck = makeCheck(QStringLiteral("CommentUnderlineCheck"));

    ExampleEdit = new QTextEdit(this);
    ExampleEdit->setObjectName(QStringLiteral("ExampleEdit"));
    ExampleEdit->setReadOnly(true);
    ExampleEdit->setAcceptRichText(false);
    ExampleEdit->setLineWrapMode(QTextEdit::NoWrap);
    ExampleEdit->setTabChangesFocus(false);
    // The sample is reformatted after every click; with undo off those format changes do not pile
    // up in an undo history.
    ExampleEdit->document()->setUndoRedoEnabled(false);
    ExampleEdit->setPlainText(samplePage);
    ExampleEdit->setMinimumWidth(500);
    ExampleEdit->setFixedHeight(260);

    NoteLabel = new QLabel(
        QStringLiteral(
            "NOTE: Normal text colour can be changed by choosing Preferences/Font/Editor in "
            "the main menu"),
        this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));

    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);

    // Ties each row's value to its own widgets, so that the loop below lays out and connects all
    // three rows alike. The boxes stand in the order of the column headings: bold, italic,
    // underline.
    struct RowWidgets {
        Row row;
        QLabel *label;
        TColourGrid *grid;
        std::array<QCheckBox *, 3> checks;
    };
    const std::array<RowWidgets, 3> rows{{
        {Row::Tag, TagColourLabel, TagColorGrid, {TagBoldCheck, TagItalicCheck, TagUnderlineCheck}},
        {Row::Param,
         ParamColourLabel,
         ParamColorGrid,
         {ParamBoldCheck, ParamItalicCheck, ParamUnderlineCheck}},
        {Row::Comment,
         CommentColourLabel,
         CommentColorGrid,
         {CommentBoldCheck, CommentItalicCheck, CommentUnderlineCheck}},
    }};

    auto *choices = new QGridLayout;
    choices->addWidget(BoldLabel, 0, 2, Qt::AlignHCenter | Qt::AlignBottom);
    choices->addWidget(ItalicLabel, 0, 3, Qt::AlignHCenter | Qt::AlignBottom);
    choices->addWidget(UnderlineLabel, 0, 4, Qt::AlignHCenter | Qt::AlignBottom);
    int line = 1;
    for (const RowWidgets &r : rows) {
        r.label->setBuddy(r.grid);
        choices->addWidget(r.label, line, 0);
        choices->addWidget(r.grid, line, 1);
        // Copied so the lambdas can hold it by value; they outlive the local array that r refers
        // to.
        const Row row = r.row;
        connect(r.grid, &TColourGrid::clicked, this, [this, row] { takeGridColour(row); });
        for (int column = 0; column < 3; ++column) {
            QCheckBox *check = r.checks[std::size_t(column)];
            choices->addWidget(check, line, 2 + column, Qt::AlignCenter);
            // Uses clicked and not toggled, because setChecked emits toggled but not clicked. With
            // toggled, setSettings would run takeGridColour while filling the boxes and replace a
            // colour outside the grid by its fallback swatch.
            connect(check, &QCheckBox::clicked, this, [this, row] { takeGridColour(row); });
        }
        ++line;
    }
    choices->setColumnMinimumWidth(1, TagColorGrid->width() + 8);

    auto *column = new QVBoxLayout(this);
    column->addLayout(choices);
    column->addWidget(ExampleEdit);
    column->addWidget(NoteLabel);
    column->addWidget(buttons);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);

    // Each call puts its second widget after its first, so the calls form one chain and must run
    // in this order. It goes along each row from the grid through its boxes, then to the sample
    // and the buttons.
    setTabOrder(TagColorGrid, TagBoldCheck);
    setTabOrder(TagBoldCheck, TagItalicCheck);
    setTabOrder(TagItalicCheck, TagUnderlineCheck);
    setTabOrder(TagUnderlineCheck, ParamColorGrid);
    setTabOrder(ParamColorGrid, ParamBoldCheck);
    setTabOrder(ParamBoldCheck, ParamItalicCheck);
    setTabOrder(ParamItalicCheck, ParamUnderlineCheck);
    setTabOrder(ParamUnderlineCheck, CommentColorGrid);
    setTabOrder(CommentColorGrid, CommentBoldCheck);
    setTabOrder(CommentBoldCheck, CommentItalicCheck);
    setTabOrder(CommentItalicCheck, CommentUnderlineCheck);
    setTabOrder(CommentUnderlineCheck, ExampleEdit);
    setTabOrder(ExampleEdit, OKButton);
    setTabOrder(OKButton, CancelButton);

    // Must come last, since it uses the grids, the boxes and the sample created above.
    setSettings(TagColourSettings{}, 0, ExampleEdit->font());
}

void TTagColourForm::setSettings(const TagColourSettings &settings, quint32 textColour,
                                 const QFont &font)
{
    // Selects the swatch to show, not the colour to keep. A tag colour of 0x123456 shows the blue
    // swatch while the working colour stays 0x123456; a later click on the tag row's Bold box then
    // turns it into 0xFF0000.
    const auto placeGrid = [](TColourGrid *grid, quint32 colour, int fallback) {
        const int index = TColourGrid::indexOf(colour);
        grid->setSelectedIndex(index >= 0 ? index : fallback);
    };
    placeGrid(TagColorGrid, settings.tagColour, tagFallbackIndex);
    placeGrid(ParamColorGrid, settings.paramColour, paramFallbackIndex);
    placeGrid(CommentColorGrid, settings.commentColour, commentFallbackIndex);
    // The working colours are the settings themselves, not what the grids show.
    m_tagColour = settings.tagColour;
    m_paramColour = settings.paramColour;
    m_commentColour = settings.commentColour;

    const auto setChecks = [](const ClassStyle &style, QCheckBox *bold, QCheckBox *italic,
                              QCheckBox *underline) {
        bold->setChecked(style.bold);
        italic->setChecked(style.italic);
        underline->setChecked(style.underline);
    };
    setChecks(settings.tagStyle, TagBoldCheck, TagItalicCheck, TagUnderlineCheck);
    setChecks(settings.paramStyle, ParamBoldCheck, ParamItalicCheck, ParamUnderlineCheck);
    setChecks(settings.commentStyle, CommentBoldCheck, CommentItalicCheck, CommentUnderlineCheck);

    m_textColour = textColour;
    m_font = font;
    ExampleEdit->setFont(font);
    // The sample's tab indents by four blanks.
    ExampleEdit->setTabStopDistance(QFontMetricsF(font).horizontalAdvance(u' ') * 4);
    // Comes after the colours, boxes and font are set, because the painting reads all of them.
    colourSample();
}

// Takes the colours from the working members, as a grid may show only a fallback, but the styles
// straight from the boxes, which are their only store.
TagColourSettings TTagColourForm::settings() const
{
    TagColourSettings s;
    s.tagColour = m_tagColour;
    s.paramColour = m_paramColour;
    s.commentColour = m_commentColour;
    s.tagStyle = {TagBoldCheck->isChecked(), TagItalicCheck->isChecked(),
                  TagUnderlineCheck->isChecked()};
    s.paramStyle = {ParamBoldCheck->isChecked(), ParamItalicCheck->isChecked(),
                    ParamUnderlineCheck->isChecked()};
    s.commentStyle = {CommentBoldCheck->isChecked(), CommentItalicCheck->isChecked(),
                      CommentUnderlineCheck->isChecked()};
    return s;
}

// Serves the boxes as well as the grids. A box's new state needs no copying here, since
// colourSample reads the boxes through settings().
void TTagColourForm::takeGridColour(Row row)
{
    switch (row) {
    case Row::Tag:
        m_tagColour = TagColorGrid->selectedColour();
        break;
    case Row::Param:
        m_paramColour = ParamColorGrid->selectedColour();
        break;
    case Row::Comment:
        m_commentColour = CommentColorGrid->selectedColour();
        break;
    }
    colourSample();
}

// Gives the whole sample the text format first and then lays the other classes over it, so nothing
// remains of an earlier choice.
void TTagColourForm::colourSample()
{
    const TagColourSettings s = settings();
    const auto classFormat = [this](quint32 colour, const ClassStyle *style) {
        QTextCharFormat format;
        // setFont writes weight, italic and underline too, so it must come before the class style,
        // which would otherwise be overwritten.
        format.setFont(m_font);
        format.setForeground(colourFromStored(colour));
        // The text class keeps the editor font's own style.
        if (style != nullptr) {
            // Normal is set explicitly, so a cleared Bold box gives plain weight even when the
            // editor font itself is bold.
            format.setFontWeight(style->bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(style->italic);
            format.setFontUnderline(style->underline);
        }
        return format;
    };
    const auto formatOf = [&](ColourClass cls) {
        switch (cls) {
        case ColourClass::Tag:
            return classFormat(s.tagColour, &s.tagStyle);
        case ColourClass::Attribute:
            return classFormat(s.paramColour, &s.paramStyle);
        case ColourClass::Comment:
            return classFormat(s.commentColour, &s.commentStyle);
        case ColourClass::Text:
            break;
        }
        return classFormat(m_textColour, nullptr);
    };

    {
        // Painted in one go behind closed doors, then shown.
        const SuspendedUpdates held(ExampleEdit);
        QTextDocument *document = ExampleEdit->document();
        QTextCursor cursor(document);
        // Groups all format changes into one edit, so the document reports and lays them out
        // together instead of once per run.
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.setCharFormat(formatOf(ColourClass::Text));
        // toPlainText gives one character for each paragraph break, so the run positions are also
        // cursor positions in the document.
        for (const ClassRun &run : sampleClasses(document->toPlainText())) {
            if (run.cls == ColourClass::Text)
                continue;
            // The first call moves cursor and anchor to the start; the second moves only the
            // cursor, which selects exactly the run's characters.
            cursor.setPosition(run.start);
            cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
            cursor.setCharFormat(formatOf(run.cls));
        }
        cursor.endEditBlock();
    }
    ExampleEdit->viewport()->update();
}

namespace {

// The dialog asked for without a parent, deleted with the application's windows.
QPointer<TTagColourForm> parentlessForm;

// Runs as a post routine of the application object. The QPointer is null if the dialog has already
// gone, and deleting null does nothing.
void deleteParentlessForm()
{
    delete parentlessForm.data();
}

// Finds the dialog that belongs to this parent or builds one. With a parent, Qt's ownership
// deletes the dialog along with it; without one, parentlessForm keeps track of it.
TTagColourForm *formFor(QWidget *parent)
{
    if (parent != nullptr) {
        if (auto *form = parent->findChild<TTagColourForm *>(QStringLiteral("TagColourForm"),
                                                             Qt::FindDirectChildrenOnly))
            return form;
    } else if (parentlessForm) {
        return parentlessForm.data();
    }
    // The lambda limits the wait cursor to the building of the dialog, so it has ended before the
    // dialog is run.
    auto *form = [parent] {
        const WaitCursor hourglass;
        return new TTagColourForm(parent);
    }();
    if (parent == nullptr) {
        parentlessForm = form;
        // The static initialiser runs once, so the clean-up is registered a single time even if
        // the dialog is destroyed and built again.
        static const bool cleanupAdded = [] {
            qAddPostRoutine(deleteParentlessForm);
            return true;
        }();
        Q_UNUSED(cleanupAdded);
    }
    return form;
}

} // namespace

std::optional<TagColourSettings> TTagColourForm::ask(QWidget *parent,
                                                     const TagColourSettings &current,
                                                     quint32 textColour, const QFont &font)
{
    TTagColourForm *form = formFor(parent);
    // Filling it on each call also drops whatever an earlier, cancelled run left in the reused
    // dialog.
    form->setSettings(current, textColour, font);
    // The size is settled before centring, which would otherwise work from the size of an earlier
    // run or of a dialog not yet laid out.
    form->adjustSize();
    centreOnWorkArea(form, parent ? parent->window() : nullptr);
    if (form->exec() != QDialog::Accepted)
        return std::nullopt;
    // Can be read after exec, because closing only hides the dialog and its widgets keep their
    // state.
    return form->settings();
}

} // namespace vm::app
