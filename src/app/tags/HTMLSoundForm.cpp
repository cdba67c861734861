/*
 * Collects the file, size and playing options of an embedded multimedia file. The constructor sets
 * starting values and wires two behaviours: the continuous box switches the loop field on and off,
 * and the file button fills in a path relative to the document's folder. options() then copies the
 * widgets as they stand, without checking that a file was given or that one field fits another.
 */
#include "app/tags/HTMLSoundForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"
#include "core/shell/RelativeReference.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

TSoundForm::TSoundForm(QString documentFolder, QString startFolder, QWidget *parent)
    : QDialog(parent), m_documentFolder(std::move(documentFolder)),
      m_startFolder(std::move(startFolder))
{
    setObjectName(u"SoundForm"_s);
    setWindowTitle(u"Vellumark - Insert Multimedia File"_s);
    auto edit = [this](const char *name, const QString &text, int maximum) {
        auto *e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        // A maximum of 0 stands for free text, as the file field needs; a positive one limits the
        // edit to whole numbers from 0 up to it.
        if (maximum > 0)
            e->setValidator(new QIntValidator(0, maximum, e));
        return e;
    };
    auto check = [this](const QString &text, const char *name) {
        auto *c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    FileEdit = edit("FileEdit", QString(), 0);
    FileButton = new QToolButton(this);
    FileButton->setObjectName(u"FileButton"_s);
    FileButton->setText(u"..."_s);
    // Width and height start at 200 by 50 and take whole numbers up to 1200. The validator lets
    // them be emptied, so options() may return blank text for either.
    WidthEdit = edit("WidthEdit", u"200"_s, 1200);
    HeightEdit = edit("HeightEdit", u"50"_s, 1200);
    HiddenCheck = check(u"Hidden"_s, "HiddenCheck");
    AutostartCheck = check(u"Autostart"_s, "AutostartCheck");
    ContinuousCheck = check(u"Continuous"_s, "ContinuousCheck");
    LoopEdit = edit("LoopEdit", u"1"_s, 9999);

    auto *fields = new QFormLayout;
    auto *file = new QHBoxLayout;
    file->addWidget(FileEdit);
    file->addWidget(FileButton);
    fields->addRow(u"Multimedia file"_s, file);
    fields->addRow(u"Width"_s, WidthEdit);
    fields->addRow(u"Height"_s, HeightEdit);
    fields->addRow(HiddenCheck);
    fields->addRow(AutostartCheck);
    fields->addRow(ContinuousCheck);
    fields->addRow(u"Loop"_s, LoopEdit);
    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(buttons);

    // A continuous play loops for ever: the count has no say.
    connect(ContinuousCheck, &QCheckBox::toggled, LoopEdit,
            [this](bool on) { LoopEdit->setEnabled(!on); });
    // This has to follow the connection: the change from unchecked to checked emits toggled, and
    // that is what disables LoopEdit at the start. Set earlier, the box would be ticked with the
    // loop field still open.
    ContinuousCheck->setChecked(true);
    connect(FileButton, &QToolButton::clicked, this, [this] {
        FileDialogRequest request;
        request.caption = u"Multimedia file"_s;
        request.folder = m_startFolder;
        request.filters = {u"Multimedia files (*.wav *.mid *.midi *.avi *.rm *.mp3 *.mpg)"_s,
                           u"All files (*)"_s};
        // Cancelling, or an answer without paths, keeps whatever FileEdit already holds.
        if (const auto answer = userInteraction().openFileDialog(request);
            answer && !answer->paths.isEmpty())
            FileEdit->setText(shell::relativeReference(answer->paths.front(), m_documentFolder));
    });
}

tags::SoundOptions TSoundForm::options() const
{
    tags::SoundOptions o;
    o.file = FileEdit->text();
    o.hidden = HiddenCheck->isChecked();
    o.autoStart = AutostartCheck->isChecked();
    o.width = WidthEdit->text();
    o.height = HeightEdit->text();
    o.continuous = ContinuousCheck->isChecked();
    // A disabled LoopEdit keeps its text, so the count is returned even for a continuous play: an
    // untouched dialog gives continuous as true and loop as "1". The reader has to let
    // `continuous` decide.
    o.loop = LoopEdit->text();
    return o;
}

void TSoundForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs at each show of the dialog, with null in place of the window when there is no parent.
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
