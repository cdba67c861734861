/*
 * Builds a font dialog from an initial choice and turns the state of its widgets back into a
 * FontChoice. The widgets hold the current state: choice() reads them afresh on each call, and the
 * sample, the Apply signal and the result of ask() all go through it, so they agree. Text that is
 * not yet a usable family or size falls back to a remembered value, so choice() gives a complete
 * answer even in the middle of typing. The constructor fills the widgets before it connects their
 * signals; that order is what tells a family the user picked from the one set at the start.
 */
#include "app/workspace/editor/HTMLFontForm.h"

#include "app/common/DialogButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace vm::app {

namespace {

// The bounds serve three places that must agree: the validator of the size line, the clamp of the
// initial size and the check in chosenSize().
constexpr int smallestSize = 1;
constexpr int largestSize = 1638;
// Only suggestions: the size line is editable, so 13 can be typed although it has no row.
constexpr std::array listedSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The style list's rows: bit 1 bold, bit 0 italic.
enum StyleRow { Regular = 0, Italic = 1, Bold = 2, BoldItalic = 3 };

struct NamedColour {
    const char *name;
    quint32 value; // 0x00BBGGRR
};
constexpr std::array<NamedColour, 16> standardColours{{
    {"Black", 0x000000},
    {"Maroon", 0x000080},
    {"Green", 0x008000},
    {"Olive", 0x008080},
    {"Navy", 0x800000},
    {"Purple", 0x800080},
    {"Teal", 0x808000},
    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},
    {"Red", 0x0000FF},
    {"Lime", 0x00FF00},
    {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},
    {"Fuchsia", 0xFF00FF},
    {"Aqua", 0xFFFF00},
    {"White", 0xFFFFFF},
}};

// Whole numbers in the size range; digits that would leave it are refused as they are typed.
class SizeValidator : public QIntValidator {
public:
    using QIntValidator::QIntValidator;
    // QIntValidator calls 1700 Intermediate, because it has no more digits than the upper bound
    // 1638; here it becomes Invalid and the key press is refused. An empty line does not convert
    // to a number, so it stays Intermediate and the user can clear the line before typing.
    // Refusing values below the bottom works because the bottom is 1: with a bottom of 8, the
    // first digit of 12 would already be refused.
    State validate(QString &input, int &pos) const override
    {
        const State state = QIntValidator::validate(input, pos);
        if (state != Intermediate)
            return state;
        bool ok = false;
        const int value = input.toInt(&ok);
        return ok && (value < bottom() || value > top()) ? Invalid : state;
    }
};

// The lowest byte is red: 0x000080 gives QColor(128, 0, 0), the Maroon of the table, and 0xFF0000
// gives pure blue. The top byte is ignored.
QColor colourFromStored(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The black frame keeps a light colour such as White visible against a light list.
QIcon swatch(quint32 value)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(colourFromStored(value));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // A one-pixel pen draws an outline one pixel wider and higher than its rectangle, so without
    // the adjustment the right and bottom edges would fall outside the pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

} // namespace

// The initial size is clamped before use, so 0 becomes 1 and 2000 becomes 1638. The clamped value
// is both the first text of the size line and the fallback of chosenSize().
TFontForm::TFontForm(const FontChoice &initial, QWidget *parent)
    : QDialog(parent), m_initialName(initial.name),
      m_initialSize(std::clamp(initial.size, smallestSize, largestSize))
{
    setObjectName(QStringLiteral("FontForm"));
    setWindowTitle(QStringLiteral("Font"));

    FontLabel = new QLabel(QStringLiteral("&Font:"), this);
    FontCombo = new QFontComboBox(this);
    FontCombo->setObjectName(QStringLiteral("FontCombo"));
    FontCombo->setMinimumWidth(180);
    // This runs before the connections are made, so setting the initial family does not set
    // m_fontPicked.
    FontCombo->setCurrentFont(QFont(initial.name));
    // A name this system lacks is shown as stored rather than as its substitute.
    FontCombo->setEditText(initial.name);
    FontLabel->setBuddy(FontCombo);

    StyleLabel = new QLabel(QStringLiteral("Font st&yle:"), this);
    StyleCombo = new QComboBox(this);
    StyleCombo->setObjectName(QStringLiteral("StyleCombo"));
    StyleCombo->addItems({QStringLiteral("Regular"), QStringLiteral("Italic"),
                          QStringLiteral("Bold"), QStringLiteral("Bold Italic")});
    // The row number is itself the bit pattern: bold and italic give 2 | 1 = 3, the row of Bold
    // Italic. The items added above must therefore keep the order of StyleRow.
    StyleCombo->setCurrentIndex((initial.bold ? Bold : Regular) | (initial.italic ? Italic : 0));
    StyleLabel->setBuddy(StyleCombo);

    SizeLabel = new QLabel(QStringLiteral("&Size:"), this);
    SizeCombo = new QComboBox(this);
    SizeCombo->setObjectName(QStringLiteral("SizeCombo"));
    SizeCombo->setEditable(true);
    // Without this, pressing Enter on a typed size would add it to the list.
    SizeCombo->setInsertPolicy(QComboBox::NoInsert);
    for (int size : listedSizes)
        SizeCombo->addItem(QString::number(size));
    SizeCombo->setValidator(new SizeValidator(smallestSize, largestSize, SizeCombo));
    SizeCombo->setCurrentText(QString::number(m_initialSize));
    SizeCombo->setMinimumWidth(60);
    SizeLabel->setBuddy(SizeCombo);

    EffectsGroup = new QGroupBox(QStringLiteral("Effects"), this);
    EffectsGroup->setObjectName(QStringLiteral("EffectsGroup"));
    UnderlineCheck = new QCheckBox(QStringLiteral("&Underline"), EffectsGroup);
    UnderlineCheck->setObjectName(QStringLiteral("UnderlineCheck"));
    UnderlineCheck->setChecked(initial.underline);
    ColourLabel = new QLabel(QStringLiteral("&Colour:"), EffectsGroup);
    ColourCombo = new QComboBox(EffectsGroup);
    ColourCombo->setObjectName(QStringLiteral("ColourCombo"));
    for (const NamedColour &c : standardColours)
        ColourCombo->addItem(swatch(c.value), QString::fromLatin1(c.name), c.value);
    // A colour that matches no row, such as 0x123456, gets a row of its own behind the sixteen
    // standard ones, at index 16. Its stored value goes into the row's data unchanged, so choice()
    // returns exactly what came in.
    int colourRow = ColourCombo->findData(initial.colour);
    if (colourRow < 0) {
        ColourCombo->addItem(swatch(initial.colour), QStringLiteral("Custom"), initial.colour);
        colourRow = ColourCombo->count() - 1;
    }
    ColourCombo->setCurrentIndex(colourRow);
    ColourLabel->setBuddy(ColourCombo);

    SampleLabel = new QLabel(QStringLiteral("AaBbYyZz"), this);
    SampleLabel->setObjectName(QStringLiteral("SampleLabel"));
    SampleLabel->setAlignment(Qt::AlignCenter);
    SampleLabel->setFrameShape(QFrame::Panel);
    SampleLabel->setFrameShadow(QFrame::Sunken);
    // Large sizes are clipped rather than growing the dialog.
    SampleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    SampleLabel->setMinimumSize(200, 70);

    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    ApplyButton = addDialogButton(buttons, QStringLiteral("&Apply"), QStringLiteral("ApplyButton"),
                                  QDialogButtonBox::ApplyRole);
    // A button with the Apply role makes the button box emit neither accepted nor rejected, so the
    // click needs its own connection. The choice is read at the moment of the click.
    connect(ApplyButton, &QPushButton::clicked, this, [this] { Q_EMIT applied(choice()); });

    // From here on every change of the family is the user's.
    const auto picked = [this] {
        m_fontPicked = true;
        updateSample();
    };
    // Both signals are needed: activated also comes when the user picks the row that is already
    // current, where the font does not change but the pick still counts.
    connect(FontCombo, &QFontComboBox::currentFontChanged, this, picked);
    connect(FontCombo, &QComboBox::activated, this, picked);
    connect(FontCombo, &QComboBox::editTextChanged, this, &TFontForm::updateSample);
    connect(StyleCombo, &QComboBox::currentIndexChanged, this, &TFontForm::updateSample);
    connect(SizeCombo, &QComboBox::currentTextChanged, this, &TFontForm::updateSample);
    connect(UnderlineCheck, &QCheckBox::toggled, this, &TFontForm::updateSample);
    connect(ColourCombo, &QComboBox::currentIndexChanged, this, &TFontForm::updateSample);

    auto *fields = new QGridLayout;
    fields->addWidget(FontLabel, 0, 0);
    fields->addWidget(FontCombo, 1, 0);
    fields->addWidget(StyleLabel, 0, 1);
    fields->addWidget(StyleCombo, 1, 1);
    fields->addWidget(SizeLabel, 0, 2);
    fields->addWidget(SizeCombo, 1, 2);
    fields->setColumnStretch(0, 1);

    auto *effects = new QGridLayout(EffectsGroup);
    effects->addWidget(UnderlineCheck, 0, 0, 1, 2);
    effects->addWidget(ColourLabel, 1, 0);
    effects->addWidget(ColourCombo, 1, 1);
    effects->setColumnStretch(1, 1);
    // The empty third row takes the spare height and keeps the check box and the colour line
    // together at the top.
    effects->setRowStretch(2, 1);

    auto *middle = new QHBoxLayout;
    middle->addWidget(EffectsGroup);
    middle->addWidget(SampleLabel, 1);

    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addLayout(middle, 1);
    column->addWidget(buttons);
    setMinimumWidth(460);

    setTabOrder(FontCombo, StyleCombo);
    setTabOrder(StyleCombo, SizeCombo);
    setTabOrder(SizeCombo, UnderlineCheck);
    setTabOrder(UnderlineCheck, ColourCombo);
    setTabOrder(ColourCombo, OKButton);
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, ApplyButton);

    // The signals were connected after the widgets got their values, so nothing has drawn the
    // sample yet. The call must come after the creation of the widgets that choice() reads.
    updateSample();
    FontCombo->setFocus();
}

// Tries three sources in turn: the initial name, a family of the list, and then a fallback. The
// first comparison ignores case and returns the name as it was stored, so retyping it in other
// letters does not alter it.
QString TFontForm::chosenName() const
{
    // The family line shows the initial name until the user picks or types another family.
    const QString shown = FontCombo->currentText().trimmed();
    if (shown.compare(m_initialName, Qt::CaseInsensitive) == 0)
        return m_initialName;
    // MatchFixedString ignores case too, so a typed "arial" comes back in the spelling of the
    // list's row.
    const int row = FontCombo->findText(shown, Qt::MatchFixedString);
    if (row >= 0)
        return FontCombo->itemText(row);
    // Text that names no family: the family last picked, else the initial name.
    return m_fontPicked ? FontCombo->currentFont().family() : m_initialName;
}

int TFontForm::chosenSize() const
{
    // A size being typed that is not yet a whole number in range leaves the initial size.
    bool ok = false;
    // The validator lets an empty line stand, so the text is checked again here: an empty line
    // leaves ok false and gives m_initialSize, while 13 gives 13.
    const int size = SizeCombo->currentText().trimmed().toInt(&ok);
    return ok && size >= smallestSize && size <= largestSize ? size : m_initialSize;
}

FontChoice TFontForm::choice() const
{
    FontChoice c;
    c.name = chosenName();
    c.size = chosenSize();
    // Without a current row the index is -1, whose bits are all set and would read as bold and
    // italic; the lower bound of 0 makes it Regular.
    const int style = std::max(0, StyleCombo->currentIndex());
    c.bold = (style & Bold) != 0;
    c.italic = (style & Italic) != 0;
    c.underline = UnderlineCheck->isChecked();
    // The constructor stores each row's data as a quint32, the Custom row included, so the value
    // is read back as the same type.
    c.colour = ColourCombo->currentData().value<quint32>();
    return c;
}

// Runs after each change of a widget and draws the fallbacks too: while the size line is empty,
// the sample shows the initial size.
void TFontForm::updateSample()
{
    const FontChoice c = choice();
    QFont f(c.name);
    // QFont needs a point size above zero, which the range check in chosenSize() ensures.
    f.setPointSize(c.size);
    f.setBold(c.bold);
    f.setItalic(c.italic);
    f.setUnderline(c.underline);
    SampleLabel->setFont(f);
    // QLabel draws its text in the WindowText colour; the palette is copied, changed in that one
    // role and set back, so the other colours stay.
    QPalette p = SampleLabel->palette();
    p.setColor(QPalette::WindowText, colourFromStored(c.colour));
    SampleLabel->setPalette(p);
}

// Cancel returns nothing but takes nothing back: choices already handed to onApply by Apply stay
// with the caller.
std::optional<FontChoice> TFontForm::ask(QWidget *parent, const FontChoice &initial,
                                         const std::function<void(const FontChoice &)> &onApply)
{
    TFontForm form(initial, parent);
    // An empty function is not connected, because calling one throws std::bad_function_call.
    if (onApply)
        connect(&form, &TFontForm::applied, &form, onApply);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    // The form is still alive after exec() returns, so its widgets can be read here.
    return form.choice();
}

} // namespace vm::app
