/*
 * Builds the set-up dialog of one application button and turns the way it was closed into an
 * outcome. ask() is the whole path: it fills a form from the given values, runs it and reads the
 * boxes back through values(). The line edits hold the edited values, and m_delete is the one
 * piece of state beside them. Nothing is stored here; the caller gets the outcome and acts on it.
 */
#include "app/preview/HTMLAppCmdForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/ErrorReporting.h"
#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vm::app {

using namespace Qt::StringLiterals;

// The texts are joined as they stand and must not be passed through QString::arg(), which would
// replace "%1" and its like. They are read as Latin-1, so other characters would come out wrong.
const char *const TAppCmdForm::HelpLines[4] = {
    "'%1' - inserts current document path and name into command line",
    "'%s1' - as for %1 but inserts short file name/path (e.g. 8.3 format)",
    "'%2' - inserts current path and filename in HTML format (eg file:///c|\\page.htm)",
    "'%3' - inserts path and filename of selected files into command line",
};

TAppCmdForm::TAppCmdForm(int slot, const AppButtonValues &values, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"AppCmdForm"_s);
    setWindowTitle(u"Vellumark - Application Command Line"_s);
    auto *grid = new QGridLayout(this);
    AppLabel = new QLabel(u"Application %1"_s.arg(slot + 1), this);
    AppLabel->setObjectName(u"AppLabel"_s);
    grid->addWidget(AppLabel, 0, 0, 1, 3);

    grid->addWidget(new QLabel(u"Command line"_s, this), 1, 0);
    CmdLineEdit = new QLineEdit(values.commandLine, this);
    CmdLineEdit->setObjectName(u"CmdLineEdit"_s);
    grid->addWidget(CmdLineEdit, 1, 1);
    BrowseButton = new QPushButton(u"..."_s, this);
    BrowseButton->setObjectName(u"BrowseButton"_s);
    // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter in a
    // line edit could open the file dialog instead of confirming.
    BrowseButton->setAutoDefault(false);
    grid->addWidget(BrowseButton, 1, 2);

    grid->addWidget(new QLabel(u"Description (Hint)"_s, this), 2, 0);
    HintEdit = new QLineEdit(values.hint, this);
    HintEdit->setObjectName(u"HintEdit"_s);
    grid->addWidget(HintEdit, 2, 1, 1, 2);

    grid->addWidget(new QLabel(u"Button Text"_s, this), 3, 0);
    // The stored text is cut to seven characters, so "Calculator" appears as "Calcula"; the
    // maximum length then holds typed text to the same limit.
    ButtonTextEdit = new QLineEdit(values.text.left(AppButtonTextMax), this);
    ButtonTextEdit->setObjectName(u"ButtonTextEdit"_s);
    ButtonTextEdit->setMaxLength(AppButtonTextMax);
    grid->addWidget(ButtonTextEdit, 3, 1);
    grid->addWidget(new QLabel(u"(Do not normally use more than 4 characters)"_s, this), 4, 1, 1,
                    2);

    grid->addWidget(new QLabel(u"Icon"_s, this), 5, 0);
    IconEdit = new QLineEdit(values.glyph, this);
    IconEdit->setObjectName(u"IconEdit"_s);
    grid->addWidget(IconEdit, 5, 1);
    IconBrowseButton = new QPushButton(u"..."_s, this);
    IconBrowseButton->setObjectName(u"IconBrowseButton"_s);
    IconBrowseButton->setAutoDefault(false);
    grid->addWidget(IconBrowseButton, 5, 2);
    IconPreview = new QLabel(this);
    IconPreview->setObjectName(u"IconPreview"_s);
    IconPreview->setFixedSize(32, 32);
    grid->addWidget(IconPreview, 5, 3);
    grid->addWidget(
        new QLabel(
            u"(If an icon is specified, this will be used in preference to the  Button Text)"_s,
            this),
        6, 1, 1, 3);

    QStringList help;
    for (const char *line : HelpLines)
        help.append(QString::fromLatin1(line));
    auto *helpLabel = new QLabel(help.join(u'\n'), this);
    helpLabel->setObjectName(u"HelpLabel"_s);
    grid->addWidget(helpLabel, 7, 0, 1, 4);

    QDialogButtonBox *box = dialogButtons(this);
    OKButton = addOkButton(box);
    CancelButton = addCancelButton(box);
    DeleteButton =
        addDialogButton(box, u"Delete"_s, u"DeleteButton"_s, QDialogButtonBox::ActionRole);
    DeleteIconButton =
        addDialogButton(box, u"Delete Icon"_s, u"DeleteIconButton"_s, QDialogButtonBox::ActionRole);
    grid->addWidget(box, 8, 0, 1, 4);

    connect(BrowseButton, &QPushButton::clicked, this,
            [this] { runGuarded([this] { BrowseButtonClick(); }); });
    connect(IconBrowseButton, &QPushButton::clicked, this,
            [this] { runGuarded([this] { IconBrowseButtonClick(); }); });
    connect(DeleteButton, &QPushButton::clicked, this,
            [this] { runGuarded([this] { DeleteButtonClick(); }); });
    connect(DeleteIconButton, &QPushButton::clicked, this,
            [this] { runGuarded([this] { DeleteIconButtonClick(); }); });
    connect(IconEdit, &QLineEdit::textChanged, this, [this] { showIcon(); });
    // The box got its first text in its constructor, before the connection above existed, so the
    // first preview has to be asked for.
    showIcon();
}

AppButtonValues TAppCmdForm::values() const
{
    return {CmdLineEdit->text(), HintEdit->text(), ButtonTextEdit->text(), IconEdit->text()};
}

std::optional<TAppCmdForm::Outcome> TAppCmdForm::ask(QWidget *parent, int slot,
                                                     const AppButtonValues &values)
{
    TAppCmdForm form(slot, values, parent);
    centreOnWorkArea(&form, parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    // Deletion needs both the flag and four empty boxes. After "Delete", typing "calc" as the
    // command line makes the values differ from the empty set, and the outcome is Ok with that
    // text. Boxes emptied by hand without "Delete" also give Ok, with empty values.
    const AppButtonValues chosen = form.values();
    const bool deleted = form.m_delete && chosen == AppButtonValues{};
    return Outcome{deleted ? Choice::Delete : Choice::Ok, chosen};
}

void TAppCmdForm::BrowseButtonClick()
{
    FileDialogRequest request;
    request.caption = u"Application"_s;
    request.filters = {u"All Files (*)"_s};
    const auto answer = userInteraction().openFileDialog(request);
    if (!answer || answer->paths.isEmpty())
        return;
    const QString path = answer->paths.first();
    // Replaces the whole command line, including arguments typed before. The quotes keep a path
    // with blanks together as one word: C:/My Tools/ed.exe goes in as "C:/My Tools/ed.exe", while
    // C:/ed.exe stays bare.
    CmdLineEdit->setText(path.contains(u' ') ? u'"' + path + u'"' : path);
}

void TAppCmdForm::IconBrowseButtonClick()
{
    FileDialogRequest request;
    request.caption = u"Button Icon"_s;
    request.filters = {u"Icons and Pictures (*.ico *.bmp *.png *.svg *.gif *.jpg)"_s,
                       u"All Files (*)"_s};
    const auto answer = userInteraction().openFileDialog(request);
    // No quotes here, even for a path with blanks, because showIcon() uses the box's text directly
    // as a file name. A cancelled choice leaves the box alone.
    if (answer && !answer->paths.isEmpty())
        IconEdit->setText(answer->paths.first());
}

void TAppCmdForm::DeleteButtonClick()
{
    // The boxes empty; "OK" then deletes the button's values.
    for (QLineEdit *box : {CmdLineEdit, HintEdit, ButtonTextEdit, IconEdit})
        box->clear();
    // Stays set for the rest of the dialog's life; ask() checks the boxes as well, so later typing
    // still counts.
    m_delete = true;
}

void TAppCmdForm::DeleteIconButtonClick()
{
    // The change of text also clears the preview, through the connection to showIcon().
    IconEdit->clear();
}

void TAppCmdForm::showIcon()
{
    const QString path = IconEdit->text();
    // This runs on each change of the text, so half-typed paths are normal: a name that matches no
    // file clears the label, and the previous icon does not linger beside a different path.
    if (!path.isEmpty() && QFileInfo::exists(path))
        IconPreview->setPixmap(QIcon(path).pixmap(32, 32));
    else
        IconPreview->clear();
}

} // namespace vm::app
