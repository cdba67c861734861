/*
 * Builds a modal dialog that shows how long a page takes to load at a range of line speeds. The
 * constructor does nearly all the work: it turns the estimate into finished label texts once,
 * through the core workspace functions, and keeps no copy of the estimate. The static show creates
 * the form, runs it and lets it go, while showEvent puts it in place whenever it appears.
 */
#include "app/workspace/filepanel/HTMLDownload.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"

#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace vm::app {

THTMLDownloadForm::THTMLDownloadForm(const QString &shownName,
                                     const workspace::DownloadEstimate &estimate, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("HTMLDownloadForm"));
    setWindowTitle(QStringLiteral("Download Time Estimate"));
    // The dialog is each label's parent and so owns it. The cell names repeat from row to row, so
    // a single cell is reached through SecondsCells or MinutesCells, not by its object name.
    const auto label = [this](const QString &text, const char *name) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    FileNameLabel = label(QFileInfo(shownName).fileName(), "FileNameLabel");
    QFont bold = FileNameLabel->font();
    bold.setBold(true);
    FileNameLabel->setFont(bold);
    TotalLabel = label(QString::number(estimate.total) + QStringLiteral(" bytes"), "TotalLabel");
    ImagesLabel = label(workspace::totalSizeText(estimate.known), "ImagesLabel");
    UnknownLabel = label(workspace::unknownImagesText(estimate.unknown), "UnknownLabel");
    // The label is made even when no picture is missing, so UnknownLabel is a valid pointer in
    // both cases; hidden, it takes no room in the layout.
    UnknownLabel->setVisible(estimate.unknown > 0);

    auto *grid = new QGridLayout;
    QLabel *heading = label(QStringLiteral("ESTIMATED DOWNLOAD TIME"), "HeadingLabel");
    heading->setFont(bold);
    grid->addWidget(heading, 0, 0, 1, 3);
    grid->addWidget(label(QStringLiteral("Secs."), "SecsLabel"), 1, 1);
    grid->addWidget(label(QStringLiteral("Mins."), "MinsLabel"), 1, 2);
    // Rows 0 and 1 hold the heading and the column captions, so the speed at index 0 stands in
    // grid row 2, and its cells are at index 0 of both cell lists.
    int row = 2;
    for (const workspace::LineSpeed &speed : workspace::lineSpeeds) {
        grid->addWidget(label(QString::fromLatin1(speed.label), "SpeedLabel"), row, 0);
        const QString seconds = workspace::secondsCell(estimate.total, speed.bytesPerSecond);
        // Worked out from the seconds text and not from the byte count, so both cells of a row
        // rest on the same figure.
        const QString minutes = workspace::minutesCell(seconds);
        QLabel *secs = label(seconds, "SecondsCell");
        QLabel *mins = label(minutes, "MinutesCell");
        secs->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        mins->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A label does not fill its own background by default; without this the role chosen below
        // would not be seen.
        mins->setAutoFillBackground(true);
        mins->setBackgroundRole(workspace::isZeroMinutes(minutes) ? QPalette::Dark
                                                                  : QPalette::Window);
        mins->setMargin(2);
        SecondsCells.append(secs);
        MinutesCells.append(mins);
        grid->addWidget(secs, row, 1);
        grid->addWidget(mins, row, 2);
        ++row;
    }

    QDialogButtonBox *buttons = dialogButtons(this);
    OKBtn = addOkButton(buttons, QStringLiteral("OKBtn"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(FileNameLabel);
    column->addWidget(TotalLabel);
    column->addWidget(ImagesLabel);
    column->addWidget(UnknownLabel);
    column->addLayout(grid);
    column->addWidget(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void THTMLDownloadForm::show(const QString &shownName, const workspace::DownloadEstimate &estimate,
                             QWidget *parent)
{
    THTMLDownloadForm form(shownName, estimate, parent);
    form.exec();
}

void THTMLDownloadForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
