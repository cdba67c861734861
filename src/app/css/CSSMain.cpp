/*
 * Builds a tabbed dialog that writes CSS rules from form controls into a text sheet and reads them
 * back. controlValues() gathers the controls into one record, StyleAddButtonClick() turns it into
 * text in StyleMemo, and EditRuleButtonClick() goes the other way through setControlValues().
 * During an edit, m_editing, m_ruleStart, m_ruleEnd and m_kept tie the controls to a stretch of
 * the memo; typing in the memo breaks that tie, while m_programmatic marks the dialog's own
 * changes. The memo holds bare line feeds, and OKButtonClick() leaves the finished text, built
 * from the CRLF form, in m_result.
 */
#include "app/css/CSSMain.h"

#include "app/common/DialogButtons.h"
#include "app/common/UserInteraction.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace vm::app {

using namespace Qt::StringLiterals;

namespace {

// The empty first entry is the "no selector" state: buildControls() and resetControls() both
// select index 0 to reach it.
const QStringList selectors = {
    QString(),    u"A"_s,     u"A:active"_s,   u"A:hover"_s, u"A:link"_s, u"A:visited"_s,
    u"ADDRESS"_s, u"B"_s,     u"BLOCKQUOTE"_s, u"BODY"_s,    u"BR"_s,     u"CITE"_s,
    u"CODE"_s,    u"DD"_s,    u"DFN"_s,        u"DIV"_s,     u"DL"_s,     u"DT"_s,
    u"EM"_s,      u"H1"_s,    u"H2"_s,         u"H3"_s,      u"H4"_s,     u"H5"_s,
    u"H6"_s,      u"HR"_s,    u"I"_s,          u"IMG"_s,     u"KBD"_s,    u"LI"_s,
    u"OL"_s,      u"P"_s,     u"PRE"_s,        u"S"_s,       u"SAMP"_s,   u"SPAN"_s,
    u"STRONG"_s,  u"TABLE"_s, u"TD"_s,         u"TH"_s,      u"TR"_s,     u"TT"_s,
    u"U"_s,       u"UL"_s,    u"VAR"_s};
// The empty last entry lets the user take a unit back. It reads the same as no selection, since
// both give an empty currentText().
const QStringList units = {u"pt"_s, u"em"_s, u"ex"_s, u"mm"_s,  u"cm"_s,
                           u"in"_s, u"px"_s, u"%"_s,  QString()};
// "All" must stay first, because the side boxes start at index 0.
const QStringList sides = {u"All"_s, u"Left"_s, u"Right"_s, u"Top"_s, u"Bottom"_s};

// The list's words and an empty entry at the end.
QStringList withEmpty(QStringList words)
{
    words.append(QString());
    return words;
}

// addItems() selects the first entry by itself, so the index is put back to -1. The box then reads
// as an empty string in controlValues() until something is chosen.
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setCurrentIndex(-1);
    return c;
}

// Every number box has to be made here, because resetControls() reads the "resetValue" property
// and a box without it would go to 0. A box that starts at 10 (the font size) returns to 10; all
// others return to 1, including the spacing boxes that start at 0.
QSpinBox *spin(QWidget *parent, const char *name, int low, int high, int start)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(low, high);
    s->setValue(start);
    s->setProperty("resetValue", start == 10 ? 10 : 1);
    return s;
}

// The layout has no parent yet; the form layout takes ownership when the row is added. The stretch
// at the end keeps the widgets together on the left.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *h = new QHBoxLayout;
    for (QWidget *w : widgets)
        h->addWidget(w);
    h->addStretch();
    return h;
}

// The lowest byte is red and the third is blue, the reverse of the order in the text. 0x00FF8000
// has red 00, green 80 and blue FF and so gives "#0080FF".
QString colourHex(quint32 bgr)
{
    const QColor c(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    return c.name(QColor::HexRgb).toUpper();
}

// The inverse of colourHex(): red 255, green 128, blue 0 becomes 0x000080FF. The alpha of the
// colour is dropped.
quint32 colourBgr(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// A spin box cannot be empty, so the number is always filled in. Only the unit, empty when nothing
// is selected, tells an unused pair from a used one.
css::NumberUnit numberOf(const QSpinBox *box, const QComboBox *unit)
{
    return {QString::number(box->value()), unit->currentText()};
}

// A unit that the box does not list ends as no selection, since findText() then gives -1. An empty
// number leaves the old one standing, which is why resetControls() sets the number boxes itself.
void setNumber(QSpinBox *box, QComboBox *unit, const css::NumberUnit &n)
{
    unit->setCurrentIndex(n.unit.isEmpty() ? -1 : unit->findText(n.unit));
    if (!n.number.isEmpty())
        box->setValue(n.number.toInt());
}

// The match is exact and case-sensitive: "bold" selects its entry, "Bold" selects nothing. Empty
// text goes to -1 and not to the empty entry; both read back as an empty string.
void setCombo(QComboBox *c, const QString &text)
{
    c->setCurrentIndex(text.isEmpty() ? -1 : c->findText(text));
}

} // namespace

// The controls must exist before connectHandlers() uses their pointers. Connecting last also means
// that the starting values and the added tabs set off no handler.
TCSSMainForm::TCSSMainForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"CSSMainForm"_s);
    setWindowTitle(u"Vellumark CSS Wizard"_s);
    buildControls();
    connectHandlers();
}

// Creates the four pages and the right-hand panel with their starting values. Each box gets an
// object name equal to its member, by which it can be found with findChild(). The pages are built
// in order, as the last one takes a starting value from the second last but one.
void TCSSMainForm::buildControls()
{
    auto *outer = new QHBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(u"PageControl"_s);
    outer->addWidget(PageControl, 1);

    // "Style Sheet"
    auto *sheetPage = new QWidget;
    auto *sheetForm = new QFormLayout(sheetPage);
    SelectorCombo = combo(sheetPage, "SelectorCombo", selectors);
    // Selectors outside the list, such as "UL LI", can be typed; controlValues() reads the text
    // and not the index.
    SelectorCombo->setEditable(true);
    SelectorCombo->setCurrentIndex(0);
    ClassNameEdit = new QLineEdit(sheetPage);
    ClassNameEdit->setObjectName(u"ClassNameEdit"_s);
    StyleMemo = new QPlainTextEdit(sheetPage);
    StyleMemo->setObjectName(u"StyleMemo"_s);
    StyleMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    StyleMemo->setTabChangesFocus(false);
    // The tab stop is a distance in pixels, so it is worked out from the memo's font as the width
    // of four spaces.
    StyleMemo->setTabStopDistance(4 * StyleMemo->fontMetrics().horizontalAdvance(u' '));
    sheetForm->addRow(u"Selector"_s, SelectorCombo);
    sheetForm->addRow(u"Class Name"_s, ClassNameEdit);
    sheetForm->addRow(StyleMemo);
    PageControl->addTab(sheetPage, u"Style Sheet"_s);

    // "Fonts"
    auto *fontPage = new QWidget;
    auto *fontForm = new QFormLayout(fontPage);
    // The two rows of dashes are ordinary entries that only divide the list visually. They can be
    // selected, so the Add handler has to turn them away; a new divider needs at least nine dashes
    // to be recognised there.
    QStringList fonts = {u"\"Times New Roman\", Times, serif"_s,
                         u"Arial, Helvetica, sans-serif"_s,
                         u"Arial"_s,
                         u"Helvetica"_s,
                         u"Arial Black"_s,
                         u"Times New Roman"_s,
                         u"Times Roman"_s,
                         u"Times"_s,
                         u"Courier New"_s,
                         u"Comic Sans MS"_s,
                         u"Trebuchet MS"_s,
                         u"Impact"_s,
                         u"Verdana"_s,
                         u"Georgia"_s,
                         QString(16, u'-'),
                         u"monospace"_s,
                         u"fantasy"_s,
                         u"cursive"_s,
                         u"serif"_s,
                         u"sans-serif"_s,
                         QString(17, u'-')};
    // Installed families follow the fixed names, without those already listed, so "Arial" appears
    // once even where it is installed.
    for (const QString &family : QFontDatabase::families())
        if (!fonts.contains(family))
            fonts.append(family);
    VisFontCombo = combo(fontPage, "VisFontCombo", fonts);
    VisFontCombo->setCurrentIndex(0);
    FontList = new QListWidget(fontPage);
    FontList->setObjectName(u"FontList"_s);
    // Several families can be marked and then removed with one press of the Delete button.
    FontList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FontAddButton = new QPushButton(u"<-- Add"_s, fontPage);
    FontAddButton->setObjectName(u"FontAddButton"_s);
    FontDeleteButton = new QPushButton(u"Delete -->"_s, fontPage);
    FontDeleteButton->setObjectName(u"FontDeleteButton"_s);
    FontPreview = new QLabel(u"abcdefgABCDEFG1234567890"_s, fontPage);
    FontPreview->setObjectName(u"FontPreview"_s);
    FontSizeEdit = spin(fontPage, "FontSizeEdit", 1, 400, 10);
    FontSizeUnit = combo(fontPage, "FontSizeUnit", units);
    FontSizeExtra =
        combo(fontPage, "FontSizeExtra",
              withEmpty({u"larger"_s, u"smaller"_s, u"xx-small"_s, u"x-small"_s, u"small"_s,
                         u"medium"_s, u"large"_s, u"x-large"_s, u"xx-large"_s}));
    FontStyleCombo =
        combo(fontPage, "FontStyleCombo", withEmpty({u"normal"_s, u"italic"_s, u"oblique"_s}));
    FontVariantCombo =
        combo(fontPage, "FontVariantCombo", withEmpty({u"normal"_s, u"small-caps"_s}));
    FontWeightCombo =
        combo(fontPage, "FontWeightCombo",
              withEmpty({u"normal"_s, u"bold"_s, u"100"_s, u"200"_s, u"300"_s, u"400"_s, u"500"_s,
                         u"600"_s, u"700"_s, u"800"_s, u"900"_s, u"bolder"_s, u"lighter"_s}));
    auto *fontButtons = new QVBoxLayout;
    fontButtons->addWidget(FontAddButton);
    fontButtons->addWidget(FontDeleteButton);
    auto *familyRow = new QHBoxLayout;
    familyRow->addWidget(FontList);
    familyRow->addLayout(fontButtons);
    familyRow->addWidget(VisFontCombo);
    fontForm->addRow(u"font-family"_s, familyRow);
    fontForm->addRow(FontPreview);
    fontForm->addRow(u"font-size"_s, row({FontSizeEdit, FontSizeUnit, FontSizeExtra}));
    fontForm->addRow(u"font-style"_s, FontStyleCombo);
    fontForm->addRow(u"font-variant"_s, FontVariantCombo);
    fontForm->addRow(u"font-weight"_s, FontWeightCombo);
    PageControl->addTab(fontPage, u"Fonts"_s);

    // The four colour boxes share this list. The two background boxes depend on that, because they
    // copy each other's index and not the name.
    const QStringList colours = QColor::colorNames();
    const auto more = [](QWidget *parent, const char *name) {
        auto *b = new QPushButton(u"More..."_s, parent);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    const auto edit = [](QWidget *parent, const char *name) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };

    // "Text Format"
    auto *textPage = new QWidget;
    auto *textForm = new QFormLayout(textPage);
    ColorCombo = combo(textPage, "ColorCombo", colours);
    ColorMoreButton = more(textPage, "ColorMoreButton");
    ColorEdit = edit(textPage, "ColorEdit");
    BackColorCombo = combo(textPage, "BackColorCombo", colours);
    // Selects a name for show only: the edit beside it stays empty, and controlValues() takes the
    // colour from the edit.
    BackColorCombo->setCurrentIndex(BackColorCombo->findText(u"white"_s));
    BackColorMoreButton = more(textPage, "BackColorMoreButton");
    BackColorEdit = edit(textPage, "BackColorEdit");
    TransparentRadio = new QRadioButton(u"transparent"_s, textPage);
    TransparentRadio->setObjectName(u"TransparentRadio"_s);
    // Radio buttons with the same parent exclude one another by default. Without this, choosing
    // "Normal" for one spacing would clear the other and "transparent" as well, and a checked
    // button could not be cleared again by code.
    TransparentRadio->setAutoExclusive(false);
    WordSpacingEdit = spin(textPage, "WordSpacingEdit", -1000, 1000, 0);
    WordSpacingUnit = combo(textPage, "WordSpacingUnit", units);
    WordSpacingNormal = new QRadioButton(u"Normal"_s, textPage);
    WordSpacingNormal->setObjectName(u"WordSpacingNormal"_s);
    WordSpacingNormal->setAutoExclusive(false);
    LetterSpacingEdit = spin(textPage, "LetterSpacingEdit", -1000, 1000, 0);
    LetterSpacingUnit = combo(textPage, "LetterSpacingUnit", units);
    LetterSpacingNormal = new QRadioButton(u"Normal"_s, textPage);
    LetterSpacingNormal->setObjectName(u"LetterSpacingNormal"_s);
    LetterSpacingNormal->setAutoExclusive(false);
    const auto check = [](QWidget *parent, const char *name, const QString &text) {
        auto *c = new QCheckBox(text, parent);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    UnderlineCheck = check(textPage, "UnderlineCheck", u"underline"_s);
    OverlineCheck = check(textPage, "OverlineCheck", u"overline"_s);
    LineThroughCheck = check(textPage, "LineThroughCheck", u"line-through"_s);
    BlinkCheck = check(textPage, "BlinkCheck", u"blink"_s);
    NoneCheck = check(textPage, "NoneCheck", u"none"_s);
    TextTransformCombo = combo(textPage, "TextTransformCombo",
                               withEmpty({u"uppercase"_s, u"lowercase"_s, u"capitalize"_s}));
    VerticalAlignCombo = combo(textPage, "VerticalAlignCombo",
                               withEmpty({u"baseline"_s, u"middle"_s, u"sub"_s, u"super"_s,
                                          u"text-top"_s, u"text-bottom"_s, u"top"_s, u"bottom"_s}));
    LineHeightEdit = spin(textPage, "LineHeightEdit", -1000, 1000, 1);
    LineHeightUnit = combo(textPage, "LineHeightUnit", units);
    TextIndentEdit = spin(textPage, "TextIndentEdit", -1000, 1000, 1);
    TextIndentUnit = combo(textPage, "TextIndentUnit", units);
    TextAlignCombo = combo(textPage, "TextAlignCombo",
                           withEmpty({u"left"_s, u"right"_s, u"center"_s, u"justify"_s}));
    WhiteSpaceCombo =
        combo(textPage, "WhiteSpaceCombo", withEmpty({u"normal"_s, u"pre"_s, u"nowrap"_s}));
    textForm->addRow(u"color"_s, row({ColorCombo, ColorMoreButton, ColorEdit}));
    textForm->addRow(u"background-color"_s,
                     row({BackColorCombo, BackColorMoreButton, BackColorEdit, TransparentRadio}));
    textForm->addRow(u"word-spacing"_s, row({WordSpacingEdit, WordSpacingUnit, WordSpacingNormal}));
    textForm->addRow(u"letter-spacing"_s,
                     row({LetterSpacingEdit, LetterSpacingUnit, LetterSpacingNormal}));
    textForm->addRow(u"text-decoration"_s,
                     row({UnderlineCheck, OverlineCheck, LineThroughCheck, BlinkCheck, NoneCheck}));
    textForm->addRow(u"text-transform"_s, TextTransformCombo);
    textForm->addRow(u"vertical-align"_s, VerticalAlignCombo);
    textForm->addRow(u"line-height"_s, row({LineHeightEdit, LineHeightUnit}));
    textForm->addRow(u"text-indent"_s, row({TextIndentEdit, TextIndentUnit}));
    textForm->addRow(u"text-align"_s, TextAlignCombo);
    textForm->addRow(u"white-space"_s, WhiteSpaceCombo);
    PageControl->addTab(textPage, u"Text Format"_s);

    // "Blocks"
    auto *blockPage = new QWidget;
    auto *blockForm = new QFormLayout(blockPage);
    QStringList unitsAuto = units;
    // Goes in just before the empty entry, so the list ends "%", "auto", "" and the empty choice
    // stays last. The nine units have it at index 8, where "auto" now stands.
    unitsAuto.insert(unitsAuto.size() - 1, u"auto"_s);
    const auto sideCombo = [](QWidget *parent, const char *name) {
        QComboBox *c = combo(parent, name, sides);
        c->setCurrentIndex(0);
        return c;
    };
    DisplayCombo = combo(blockPage, "DisplayCombo",
                         withEmpty({u"block"_s, u"inline"_s, u"list-item"_s, u"none"_s}));
    // Padding and border width start at 0 because CSS allows no negative values for them; margins
    // may be negative and get the wider range.
    PaddingEdit = spin(blockPage, "PaddingEdit", 0, 1000, 1);
    PaddingUnit = combo(blockPage, "PaddingUnit", units);
    PaddingSide = sideCombo(blockPage, "PaddingSide");
    BorderWidthEdit = spin(blockPage, "BorderWidthEdit", 0, 1000, 1);
    BorderWidthUnit = combo(blockPage, "BorderWidthUnit", units);
    BorderWidthExtra = combo(blockPage, "BorderWidthExtra",
                             withEmpty({u"thin"_s, u"medium"_s, u"thick"_s, u"none"_s}));
    BorderWidthSide = sideCombo(blockPage, "BorderWidthSide");
    MarginEdit = spin(blockPage, "MarginEdit", -1000, 1000, 1);
    MarginUnit = combo(blockPage, "MarginUnit", unitsAuto);
    MarginSide = sideCombo(blockPage, "MarginSide");
    BorderStyleCombo =
        combo(blockPage, "BorderStyleCombo",
              withEmpty({u"dashed"_s, u"dotted"_s, u"double"_s, u"groove"_s, u"ridge"_s, u"inset"_s,
                         u"outset"_s, u"solid"_s, u"none"_s}));
    BorderStyleSide = sideCombo(blockPage, "BorderStyleSide");
    BorderColorCombo = combo(blockPage, "BorderColorCombo", colours);
    BorderColorEdit = edit(blockPage, "BorderColorEdit");
    BorderColorMoreButton = more(blockPage, "BorderColorMoreButton");
    FloatCombo = combo(blockPage, "FloatCombo", withEmpty({u"left"_s, u"right"_s, u"none"_s}));
    ClearCombo =
        combo(blockPage, "ClearCombo", withEmpty({u"left"_s, u"right"_s, u"both"_s, u"none"_s}));
    HeightEdit = spin(blockPage, "HeightEdit", -1000, 1000, 1);
    HeightUnit = combo(blockPage, "HeightUnit", unitsAuto);
    WidthEdit = spin(blockPage, "WidthEdit", -1000, 1000, 1);
    WidthUnit = combo(blockPage, "WidthUnit", unitsAuto);
    blockForm->addRow(u"display"_s, DisplayCombo);
    blockForm->addRow(u"padding"_s, row({PaddingEdit, PaddingUnit, PaddingSide}));
    blockForm->addRow(u"border-width"_s,
                      row({BorderWidthEdit, BorderWidthUnit, BorderWidthExtra, BorderWidthSide}));
    blockForm->addRow(u"margin"_s, row({MarginEdit, MarginUnit, MarginSide}));
    blockForm->addRow(u"border-style"_s, row({BorderStyleCombo, BorderStyleSide}));
    blockForm->addRow(u"border-color"_s,
                      row({BorderColorCombo, BorderColorEdit, BorderColorMoreButton}));
    blockForm->addRow(u"float"_s, FloatCombo);
    blockForm->addRow(u"clear"_s, ClearCombo);
    blockForm->addRow(u"height"_s, row({HeightEdit, HeightUnit}));
    blockForm->addRow(u"width"_s, row({WidthEdit, WidthUnit}));
    PageControl->addTab(blockPage, u"Blocks"_s);

    // "Backgrounds && Lists"
    auto *listPage = new QWidget;
    auto *listForm = new QFormLayout(listPage);
    BackColorCombo2 = combo(listPage, "BackColorCombo2", colours);
    // The same index means the same colour in both boxes, as they are filled from one list. The
    // Text Format page must therefore be built first; from then on connectHandlers() keeps the two
    // in step.
    BackColorCombo2->setCurrentIndex(BackColorCombo->currentIndex());
    BackColorMoreButton2 = more(listPage, "BackColorMoreButton2");
    BackColorEdit2 = edit(listPage, "BackColorEdit2");
    TransparentRadio2 = new QRadioButton(u"transparent"_s, listPage);
    TransparentRadio2->setObjectName(u"TransparentRadio2"_s);
    TransparentRadio2->setAutoExclusive(false);
    ListStyleTypeCombo =
        combo(listPage, "ListStyleTypeCombo",
              withEmpty({u"disc"_s, u"circle"_s, u"square"_s, u"decimal"_s, u"lower-alpha"_s,
                         u"upper-alpha"_s, u"lower-roman"_s, u"upper-roman"_s, u"none"_s}));
    ListStyleImageEdit = edit(listPage, "ListStyleImageEdit");
    ListStylePositionCombo =
        combo(listPage, "ListStylePositionCombo", withEmpty({u"inside"_s, u"outside"_s}));
    BackgroundImageEdit = edit(listPage, "BackgroundImageEdit");
    BackgroundXEdit = spin(listPage, "BackgroundXEdit", -1000, 1000, 1);
    BackgroundXUnit = combo(listPage, "BackgroundXUnit", units);
    BackgroundXKeyword =
        combo(listPage, "BackgroundXKeyword", withEmpty({u"left"_s, u"center"_s, u"right"_s}));
    BackgroundYEdit = spin(listPage, "BackgroundYEdit", -1000, 1000, 1);
    BackgroundYUnit = combo(listPage, "BackgroundYUnit", units);
    BackgroundYKeyword =
        combo(listPage, "BackgroundYKeyword", withEmpty({u"top"_s, u"center"_s, u"bottom"_s}));
    BackgroundAttachmentCombo =
        combo(listPage, "BackgroundAttachmentCombo", withEmpty({u"scroll"_s, u"fixed"_s}));
    BackgroundRepeatCombo =
        combo(listPage, "BackgroundRepeatCombo",
              withEmpty({u"repeat"_s, u"no-repeat"_s, u"repeat-x"_s, u"repeat-y"_s}));
    listForm->addRow(u"background-color"_s, row({BackColorCombo2, BackColorMoreButton2,
                                                 BackColorEdit2, TransparentRadio2}));
    listForm->addRow(u"list-style-type"_s, ListStyleTypeCombo);
    listForm->addRow(u"list-style-image"_s, ListStyleImageEdit);
    listForm->addRow(u"list-style-position"_s, ListStylePositionCombo);
    listForm->addRow(u"background-image"_s, BackgroundImageEdit);
    listForm->addRow(u"background-position"_s,
                     row({BackgroundXEdit, BackgroundXUnit, BackgroundXKeyword, BackgroundYEdit,
                          BackgroundYUnit, BackgroundYKeyword}));
    listForm->addRow(u"background-attachment"_s, BackgroundAttachmentCombo);
    listForm->addRow(u"background-repeat"_s, BackgroundRepeatCombo);
    // The doubled ampersand shows as a single one; alone it would mark a shortcut letter in the
    // tab's title.
    PageControl->addTab(listPage, u"Backgrounds && Lists"_s);

    // The right-hand panel.
    auto *panel = new QVBoxLayout;
    panel->addWidget(new QLabel(u"Style Sheet"_s, this));
    StyleAddButton = new QPushButton(u"&Add"_s, this);
    StyleAddButton->setObjectName(u"StyleAddButton"_s);
    EditRuleButton = new QPushButton(u"&Edit Rule"_s, this);
    EditRuleButton->setObjectName(u"EditRuleButton"_s);
    // Off until updateEditRule() finds the caret inside a rule.
    EditRuleButton->setEnabled(false);
    StyleClearButton = new QPushButton(u"&Clear"_s, this);
    StyleClearButton->setObjectName(u"StyleClearButton"_s);
    AddStyleCheck = new QCheckBox(u"Add <STYLE> tags"_s, this);
    AddStyleCheck->setObjectName(u"AddStyleCheck"_s);
    AddStyleCheck->setChecked(true);
    panel->addWidget(StyleAddButton);
    panel->addWidget(EditRuleButton);
    panel->addWidget(StyleClearButton);
    panel->addWidget(AddStyleCheck);
    panel->addStretch();
    QDialogButtonBox *box = dialogButtons(this, Qt::Vertical);
    OKButton = addOkButton(box);
    // Stays off until loadBlock() or StyleAddButtonClick() turns it on, so an untouched new dialog
    // can only be cancelled.
    OKButton->setEnabled(false);
    CancelButton = addCancelButton(box);
    panel->addWidget(box);
    outer->addLayout(panel);
}

// The choice of signal matters throughout. QComboBox::activated comes only from the user, so
// setControlValues() can fill a keyword and its unit without one clearing the other. The signals
// toggled, textChanged, currentTextChanged and currentIndexChanged also come from changes made by
// code, so their handlers must either tolerate that or be blocked.
void TCSSMainForm::connectHandlers()
{
    connect(StyleAddButton, &QPushButton::clicked, this, &TCSSMainForm::StyleAddButtonClick);
    connect(EditRuleButton, &QPushButton::clicked, this, &TCSSMainForm::EditRuleButtonClick);
    connect(StyleClearButton, &QPushButton::clicked, this, &TCSSMainForm::StyleClearButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TCSSMainForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TCSSMainForm::CancelButtonClick);
    // The signal comes after the tab has changed, so the handler cannot prevent a switch but has
    // to go back.
    connect(PageControl, &QTabWidget::currentChanged, this, &TCSSMainForm::PageControlChanging);
    connect(StyleMemo, &QPlainTextEdit::cursorPositionChanged, this, &TCSSMainForm::updateEditRule);
    connect(StyleMemo, &QPlainTextEdit::textChanged, this, [this] {
        // Typing in the sheet ends an edit of a rule: its place is no longer known.
        if (!m_programmatic)
            m_editing = false;
        // Needed besides the caret signal: deleting the character after the caret changes the
        // rules around it without moving the caret.
        updateEditRule();
    });

    // Fonts.
    connect(FontAddButton, &QPushButton::clicked, this, [this] {
        const QString name = VisFontCombo->currentText();
        // Refuses the divider rows, which have 16 and 17 dashes, and a family that is in the list
        // already.
        if (name.isEmpty() || name.contains(u"---------"_s) ||
            !FontList->findItems(name, Qt::MatchExactly).isEmpty())
            return;
        FontList->addItem(name);
    });
    // Deleting an item also takes it out of its list widget, and selectedItems() returns a
    // separate list, so the loop is not disturbed.
    connect(FontDeleteButton, &QPushButton::clicked, this,
            [this] { qDeleteAll(FontList->selectedItems()); });
    connect(VisFontCombo, &QComboBox::currentTextChanged, this, [this](const QString &name) {
        QFont font = FontPreview->font();
        font.setFamily(name);
        FontPreview->setFont(font);
    });
    // A keyword and a unit exclude each other.
    const auto exclusive = [this](QComboBox *a, QComboBox *b) {
        connect(a, &QComboBox::activated, this, [b] { b->setCurrentIndex(-1); });
        connect(b, &QComboBox::activated, this, [a] { a->setCurrentIndex(-1); });
    };
    exclusive(FontSizeExtra, FontSizeUnit);
    exclusive(BorderWidthExtra, BorderWidthUnit);
    exclusive(BackgroundXKeyword, BackgroundXUnit);
    exclusive(BackgroundYKeyword, BackgroundYUnit);
    // Checking "Normal" clears the unit, also when code checks it; choosing a unit unchecks
    // "Normal". The button's toggled(false) is ignored, so the new unit survives.
    const auto spacing = [this](QRadioButton *normal, QComboBox *unit) {
        connect(normal, &QRadioButton::toggled, this, [unit](bool on) {
            if (on)
                unit->setCurrentIndex(-1);
        });
        connect(unit, &QComboBox::activated, this, [normal] { normal->setChecked(false); });
    };
    spacing(WordSpacingNormal, WordSpacingUnit);
    spacing(LetterSpacingNormal, LetterSpacingUnit);
    // Any decoration word removes "none", and "none" removes all four words. Both handlers act
    // only when a box is switched on, so the unchecking they cause ends there and does not bounce
    // back.
    for (QCheckBox *word : {UnderlineCheck, OverlineCheck, LineThroughCheck, BlinkCheck}) {
        connect(word, &QCheckBox::toggled, this, [this](bool on) {
            if (on)
                NoneCheck->setChecked(false);
        });
    }
    connect(NoneCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            return;
        for (QCheckBox *word : {UnderlineCheck, OverlineCheck, LineThroughCheck, BlinkCheck})
            word->setChecked(false);
    });
    // "auto" holds the number box still.
    for (auto [box, unit] : {std::pair{MarginEdit, MarginUnit}, std::pair{HeightEdit, HeightUnit},
                             std::pair{WidthEdit, WidthUnit}}) {
        // Listens to the text rather than to activated, so that a rule loaded with "auto" disables
        // its number box too, and a reset enables it again. The binding is copied under a name of
        // its own because capturing a structured binding directly is allowed only from C++20 on.
        connect(unit, &QComboBox::currentTextChanged, box,
                [b = box](const QString &text) { b->setEnabled(text != u"auto"_s); });
    }

    // Colours: a chosen name goes into the edit in lower case; "More..." the dialog's colour.
    const auto colour = [this](QComboBox *c, QLineEdit *e, QPushButton *m) {
        connect(c, &QComboBox::activated, this, [c, e] { e->setText(c->currentText().toLower()); });
        connect(m, &QPushButton::clicked, this, [this, c, e] { moreColour(c, e); });
    };
    colour(ColorCombo, ColorEdit, ColorMoreButton);
    colour(BorderColorCombo, BorderColorEdit, BorderColorMoreButton);
    colour(BackColorCombo, BackColorEdit, BackColorMoreButton);
    colour(BackColorCombo2, BackColorEdit2, BackColorMoreButton2);
    // The two background colours show one value.
    for (QLineEdit *e : {BackColorEdit, BackColorEdit2})
        connect(e, &QLineEdit::textChanged, this, &TCSSMainForm::setBackgroundColour);
    // The two connections form a loop that stops by itself: setting an index that is already
    // current sends no signal.
    connect(BackColorCombo, &QComboBox::currentIndexChanged, BackColorCombo2,
            &QComboBox::setCurrentIndex);
    connect(BackColorCombo2, &QComboBox::currentIndexChanged, BackColorCombo,
            &QComboBox::setCurrentIndex);
    for (QRadioButton *r : {TransparentRadio, TransparentRadio2}) {
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // Both buttons are blocked while they are set alike, or the second would call this
            // handler again. Switching on also empties both colour edits, as a colour and
            // "transparent" exclude each other; switching off leaves the edits alone.
            const QSignalBlocker a(TransparentRadio), b(TransparentRadio2);
            TransparentRadio->setChecked(on);
            TransparentRadio2->setChecked(on);
            if (on) {
                const QSignalBlocker c(BackColorEdit), d(BackColorEdit2);
                BackColorEdit->clear();
                BackColorEdit2->clear();
            }
        });
    }
}

// Mirrors the colour to both pages. It is the textChanged handler of both edits, so their signals
// are blocked here; otherwise each setText() that changes an edit would call it again.
void TCSSMainForm::setBackgroundColour(const QString &text)
{
    const QSignalBlocker a(BackColorEdit), b(BackColorEdit2);
    BackColorEdit->setText(text);
    BackColorEdit2->setText(text);
    // Only a real colour takes "transparent" away. Empty text must not, since an emptied edit is
    // the normal state beside a checked "transparent".
    if (!text.isEmpty()) {
        const QSignalBlocker c(TransparentRadio), d(TransparentRadio2);
        TransparentRadio->setChecked(false);
        TransparentRadio2->setChecked(false);
    }
}

// Starts the colour dialog at the colour in the edit, given as a name or as "#RRGGBB": "red"
// starts it at 0x000000FF. Empty or unreadable text starts at black. When the dialog is cancelled,
// the edit and the box keep what they had.
void TCSSMainForm::moreColour(QComboBox *combo, QLineEdit *edit)
{
    const QColor current(edit->text());
    const auto chosen = userInteraction().chooseColour(current.isValid() ? colourBgr(current) : 0);
    if (!chosen)
        return;
    const QString hex = colourHex(*chosen);
    edit->setText(hex);
    const QColor wanted(hex);
    // Looks for a listed name with the chosen colour, so "#FF0000" selects "red" while a colour
    // without a name clears the selection. Names that share a colour, such as "aqua" and "cyan",
    // give the first one in the list. The edit keeps the hex form, because setting the index by
    // code does not send activated.
    int at = -1;
    for (int i = 0; i < combo->count() && at < 0; ++i)
        if (QColor(combo->itemText(i)) == wanted)
            at = i;
    combo->setCurrentIndex(at);
}

// Keeps the user on the last accepted page while the sheet has no text at all; the first page can
// always be entered. That last page, m_page, need not be the first, because Clear in the side
// panel can empty the sheet while another page is open.
void TCSSMainForm::PageControlChanging(int index)
{
    if (m_leavingRefused)
        return;
    if (index != 0 && StyleMemo->toPlainText().isEmpty()) {
        // Switching back sends currentChanged again, and the flag makes that nested call return.
        // It is dropped before the message opens, by which time the earlier page is showing again.
        m_leavingRefused = true;
        PageControl->setCurrentIndex(m_page);
        m_leavingRefused = false;
        showMessage(u"Please add a selector before selecting properties."_s);
        return;
    }
    m_page = index;
}

// Parses the whole sheet at each caret move or text change, so the button follows the text as it
// stands. Caret positions and parsed offsets agree because both count in the memo's plain text,
// where a line break is one character.
void TCSSMainForm::updateEditRule()
{
    const css::StyleSheet sheet = css::parseStyleSheet(StyleMemo->toPlainText());
    EditRuleButton->setEnabled(css::ruleAt(sheet, StyleMemo->textCursor().position()) >= 0);
}

// Puts an existing sheet into the memo and keeps its start tag for OKButtonClick(). Line breaks
// are reduced to single line feeds on a copy, since replace() changes the string it is called on.
// An edit in progress ends, as its offsets belong to the former text.
void TCSSMainForm::loadBlock(const QString &sheet, const QString &startTag)
{
    m_startTag = startTag;
    m_programmatic = true;
    QString text = sheet;
    StyleMemo->setPlainText(text.replace(u"\r\n"_s, u"\n"_s));
    m_programmatic = false;
    m_editing = false;
    StyleMemo->moveCursor(QTextCursor::End);
    OKButton->setEnabled(true);
    AddStyleCheck->setChecked(true);
}

// Drops only the start tag; the text in the memo and the state of the buttons stay.
void TCSSMainForm::forgetBlock()
{
    m_startTag.clear();
}

// The opposite of the replacement in loadBlock(): "a", line feed, "b" comes out with CRLF between
// the letters. Text that the dialog puts into the memo is first reduced to line feeds, so no
// carriage return gets doubled here.
QString TCSSMainForm::sheetText() const
{
    return StyleMemo->toPlainText().replace(u'\n', u"\r\n"_s);
}

// Takes a snapshot of the controls without changing them. A box with no selection gives an empty
// string, while number fields carry a number even when unused, so their unit has to be looked at
// as well.
css::WizardValues TCSSMainForm::controlValues() const
{
    css::WizardValues v;
    v.selector = SelectorCombo->currentText();
    v.className = ClassNameEdit->text();
    // The order of the list is kept, and it matters: CSS tries font families from first to last.
    for (int i = 0; i < FontList->count(); ++i)
        v.fontFamily.append(FontList->item(i)->text());
    v.fontStyle = FontStyleCombo->currentText();
    v.fontVariant = FontVariantCombo->currentText();
    v.fontWeight = FontWeightCombo->currentText();
    v.fontSize = numberOf(FontSizeEdit, FontSizeUnit);
    v.fontSizeKeyword = FontSizeExtra->currentText();
    // Colours come from the edits and not from the boxes, so a typed value such as "#336699"
    // counts even though the list has no such entry.
    v.color = ColorEdit->text();
    v.backgroundColor = BackColorEdit->text();
    v.textTransform = TextTransformCombo->currentText();
    v.textIndent = numberOf(TextIndentEdit, TextIndentUnit);
    v.textAlign = TextAlignCombo->currentText();
    v.verticalAlign = VerticalAlignCombo->currentText();
    v.whiteSpace = WhiteSpaceCombo->currentText();
    v.lineHeight = numberOf(LineHeightEdit, LineHeightUnit);
    v.wordSpacingNormal = WordSpacingNormal->isChecked();
    v.wordSpacing = numberOf(WordSpacingEdit, WordSpacingUnit);
    v.letterSpacingNormal = LetterSpacingNormal->isChecked();
    v.letterSpacing = numberOf(LetterSpacingEdit, LetterSpacingUnit);
    v.underline = UnderlineCheck->isChecked();
    v.overline = OverlineCheck->isChecked();
    v.lineThrough = LineThroughCheck->isChecked();
    v.blink = BlinkCheck->isChecked();
    v.decorationNone = NoneCheck->isChecked();
    v.borderColor = BorderColorEdit->text();
    v.display = DisplayCombo->currentText();
    v.floatValue = FloatCombo->currentText();
    v.clear = ClearCombo->currentText();
    v.borderWidthKeyword = BorderWidthExtra->currentText();
    v.borderWidth = numberOf(BorderWidthEdit, BorderWidthUnit);
    v.borderWidthSide = BorderWidthSide->currentText();
    v.borderStyle = BorderStyleCombo->currentText();
    v.borderStyleSide = BorderStyleSide->currentText();
    v.padding = numberOf(PaddingEdit, PaddingUnit);
    v.paddingSide = PaddingSide->currentText();
    v.margin = numberOf(MarginEdit, MarginUnit);
    v.marginSide = MarginSide->currentText();
    v.height = numberOf(HeightEdit, HeightUnit);
    v.width = numberOf(WidthEdit, WidthUnit);
    v.backgroundImage = BackgroundImageEdit->text();
    v.backgroundXKeyword = BackgroundXKeyword->currentText();
    v.backgroundX = numberOf(BackgroundXEdit, BackgroundXUnit);
    v.backgroundYKeyword = BackgroundYKeyword->currentText();
    v.backgroundY = numberOf(BackgroundYEdit, BackgroundYUnit);
    v.backgroundAttachment = BackgroundAttachmentCombo->currentText();
    v.backgroundRepeat = BackgroundRepeatCombo->currentText();
    v.listStyleType = ListStyleTypeCombo->currentText();
    v.listStylePosition = ListStylePositionCombo->currentText();
    v.listStyleImage = ListStyleImageEdit->text();
    return v;
}

// Writes a record into the controls, the counterpart of controlValues(), but leaves the selector
// and class name alone. EditRuleButtonClick() depends on that: with both empty after a reset,
// StyleAddButtonClick() can tell a rewrite of the edited rule from a new rule. Empty numbers leave
// their boxes unchanged, so call resetControls() first for a clean start.
void TCSSMainForm::setControlValues(const css::WizardValues &v)
{
    FontList->clear();
    FontList->addItems(v.fontFamily);
    setCombo(FontStyleCombo, v.fontStyle);
    setCombo(FontVariantCombo, v.fontVariant);
    setCombo(FontWeightCombo, v.fontWeight);
    setNumber(FontSizeEdit, FontSizeUnit, v.fontSize);
    setCombo(FontSizeExtra, v.fontSizeKeyword);
    ColorEdit->setText(v.color);
    // Goes through the shared setter so that both pages show the colour, and a colour that is not
    // empty also clears "transparent".
    setBackgroundColour(v.backgroundColor);
    setCombo(TextTransformCombo, v.textTransform);
    setNumber(TextIndentEdit, TextIndentUnit, v.textIndent);
    setCombo(TextAlignCombo, v.textAlign);
    setCombo(VerticalAlignCombo, v.verticalAlign);
    setCombo(WhiteSpaceCombo, v.whiteSpace);
    setNumber(LineHeightEdit, LineHeightUnit, v.lineHeight);
    // "Normal" has to be set before the unit: checking it clears the unit box, which in the other
    // order would lose a unit just written.
    WordSpacingNormal->setChecked(v.wordSpacingNormal);
    setNumber(WordSpacingEdit, WordSpacingUnit, v.wordSpacing);
    LetterSpacingNormal->setChecked(v.letterSpacingNormal);
    setNumber(LetterSpacingEdit, LetterSpacingUnit, v.letterSpacing);
    {
        // Set as read, without the handlers clearing one another.
        const QSignalBlocker a(UnderlineCheck), b(OverlineCheck), c(LineThroughCheck),
            d(BlinkCheck), e(NoneCheck);
        UnderlineCheck->setChecked(v.underline);
        OverlineCheck->setChecked(v.overline);
        LineThroughCheck->setChecked(v.lineThrough);
        BlinkCheck->setChecked(v.blink);
        NoneCheck->setChecked(v.decorationNone);
    }
    BorderColorEdit->setText(v.borderColor);
    setCombo(DisplayCombo, v.display);
    setCombo(FloatCombo, v.floatValue);
    setCombo(ClearCombo, v.clear);
    setCombo(BorderWidthExtra, v.borderWidthKeyword);
    setNumber(BorderWidthEdit, BorderWidthUnit, v.borderWidth);
    setCombo(BorderWidthSide, v.borderWidthSide);
    setCombo(BorderStyleCombo, v.borderStyle);
    setCombo(BorderStyleSide, v.borderStyleSide);
    setNumber(PaddingEdit, PaddingUnit, v.padding);
    setCombo(PaddingSide, v.paddingSide);
    setNumber(MarginEdit, MarginUnit, v.margin);
    setCombo(MarginSide, v.marginSide);
    setNumber(HeightEdit, HeightUnit, v.height);
    setNumber(WidthEdit, WidthUnit, v.width);
    BackgroundImageEdit->setText(v.backgroundImage);
    // The keyword and the unit can be written in either order, since their mutual clearing answers
    // only to the user's own choice.
    setCombo(BackgroundXKeyword, v.backgroundXKeyword);
    setNumber(BackgroundXEdit, BackgroundXUnit, v.backgroundX);
    setCombo(BackgroundYKeyword, v.backgroundYKeyword);
    setNumber(BackgroundYEdit, BackgroundYUnit, v.backgroundY);
    setCombo(BackgroundAttachmentCombo, v.backgroundAttachment);
    setCombo(BackgroundRepeatCombo, v.backgroundRepeat);
    setCombo(ListStyleTypeCombo, v.listStyleType);
    setCombo(ListStylePositionCombo, v.listStylePosition);
    ListStyleImageEdit->setText(v.listStyleImage);
}

// A default-made record empties the controls that setControlValues() covers. The number boxes, the
// colour boxes, the selector and the class name are not covered by it and are put back one by one.
void TCSSMainForm::resetControls()
{
    const css::WizardValues empty;
    setControlValues(empty);
    // Returns each box to the value that spin() stored for it: 10 for the font size, 1 for the
    // others.
    for (QSpinBox *box : findChildren<QSpinBox *>())
        box->setValue(box->property("resetValue").toInt());
    // The second background box needs no mention, because it follows the first through
    // currentIndexChanged.
    for (QComboBox *c : {ColorCombo, BackColorCombo, BorderColorCombo})
        c->setCurrentIndex(-1);
    // The toggled handler carries this to the button on the other page.
    TransparentRadio->setChecked(false);
    SelectorCombo->setCurrentIndex(0);
    SelectorCombo->setEditText(QString());
    ClassNameEdit->clear();
}

// Inserts at the caret and replaces a selection if there is one. The flag keeps the textChanged
// handler from taking the insertion for typing by the user.
void TCSSMainForm::insertInMemo(const QString &text)
{
    m_programmatic = true;
    QString lines = text;
    StyleMemo->textCursor().insertText(lines.replace(u"\r\n"_s, u"\n"_s));
    m_programmatic = false;
}

// Has three outcomes. While a rule is being edited and ruleHead() gives no text, that rule is
// rewritten in place. When there is a head, a new rule goes to the end of the sheet, even during
// an edit. With neither, the property lines go in at the caret. In each case the edit ends and the
// controls are reset for the next rule.
void TCSSMainForm::StyleAddButtonClick()
{
    // Read before anything else, because resetControls() empties the controls at the end.
    const css::WizardValues values = controlValues();
    const QString head = css::ruleHead(values);
    if (m_editing && head.isEmpty()) {
        // The edited rule is written again in its place: the controls' lines, then what they
        // could not show.
        const QString text = StyleMemo->toPlainText();
        const css::StyleSheet sheet = css::parseStyleSheet(text);
        const qsizetype index = css::ruleAt(sheet, m_ruleStart);
        // The stored offsets are used only if a fresh parse finds a rule with exactly this start
        // and end. Otherwise the memo is left as it is, so a stale range cannot overwrite other
        // text.
        if (index >= 0 && sheet.items[index].range.start == m_ruleStart &&
            sheet.items[index].range.end == m_ruleEnd) {
            // m_kept returns the parts of the rule that readRuleValues() set aside, so that
            // rewriting does not drop them.
            QString rule = css::rewriteRule(text, sheet.items[index], {values, m_kept});
            // Must come before the size is used, since the memo counts a line break as one
            // character. A rule of 40 characters that starts at 100 then puts the caret at 100 +
            // 40 - 3 = 137.
            rule.replace(u"\r\n"_s, u"\n"_s);
            QTextCursor cursor = StyleMemo->textCursor();
            cursor.setPosition(m_ruleStart);
            // Selects the old rule, so that insertText() replaces it.
            cursor.setPosition(m_ruleEnd, QTextCursor::KeepAnchor);
            m_programmatic = true;
            cursor.insertText(rule);
            m_programmatic = false;
            // The caret stays in the rule, before its closing line.
            cursor.setPosition(m_ruleStart + int(rule.size()) - 3);
            // textCursor() returned a copy; the visible caret moves only when the copy is set
            // back.
            StyleMemo->setTextCursor(cursor);
        }
        m_editing = false;
    } else {
        if (!head.isEmpty()) {
            // A new rule starts after everything else, wherever the user left the caret.
            StyleMemo->moveCursor(QTextCursor::End);
            insertInMemo(head);
            QTextCursor cursor = StyleMemo->textCursor();
            // Steps back from the end of the head into its closing part, so that the properties
            // land inside the rule. With a closing part of n characters the caret goes back n - 1,
            // to just behind the first of them.
            cursor.setPosition(cursor.position() - int(css::headCloseLength) + 1);
            StyleMemo->setTextCursor(cursor);
        }
        // Without a head there was no caret move, so the lines go where the user left the caret.
        insertInMemo(css::propertyText(values));
        m_editing = false;
    }
    // The first page is always accepted by PageControlChanging(), so this shows the result without
    // a message.
    PageControl->setCurrentIndex(0);
    OKButton->setEnabled(true);
    resetControls();
    updateEditRule();
}

// Loads the rule under the caret into the controls and remembers where it stands. The memo is not
// changed until StyleAddButtonClick() writes the rule back.
void TCSSMainForm::EditRuleButtonClick()
{
    const QString text = StyleMemo->toPlainText();
    const css::StyleSheet sheet = css::parseStyleSheet(text);
    const qsizetype index = css::ruleAt(sheet, StyleMemo->textCursor().position());
    if (index < 0)
        return;
    // Refers into the local sheet, so the offsets are copied into members below and the reference
    // is not kept.
    const css::SheetItem &rule = sheet.items[index];
    const css::RuleValues read = css::readRuleValues(sheet.text, rule);
    // Needed first, because numbers missing from the rule would otherwise keep the values of the
    // rule before.
    resetControls();
    setControlValues(read.values);
    m_editing = true;
    // Offsets into the memo's present text. They hold until the text changes, and the textChanged
    // handler ends the edit when the user types.
    m_ruleStart = int(rule.range.start);
    m_ruleEnd = int(rule.range.end);
    // What the controls cannot show, held back for rewriteRule().
    m_kept = read.kept;
}

// Empties the sheet and ends an edit, as its rule is gone. The start tag stays, so a block given
// to loadBlock() still closes with its own tag passed on by OKButtonClick().
void TCSSMainForm::StyleClearButtonClick()
{
    m_programmatic = true;
    StyleMemo->clear();
    m_programmatic = false;
    m_editing = false;
    StyleMemo->setTabStopDistance(4 * StyleMemo->fontMetrics().horizontalAdvance(u' '));
}

// The result is stored before accept() closes the dialog, so it is complete by the time the
// accepted signal goes out.
void TCSSMainForm::OKButtonClick()
{
    m_result = css::styleResult(sheetText(), AddStyleCheck->isChecked(), m_startTag);
    accept();
}

// Leaves m_result as it was; changes in the memo do not reach it.
void TCSSMainForm::CancelButtonClick()
{
    reject();
}

} // namespace vm::app
