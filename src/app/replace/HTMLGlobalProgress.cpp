/*
 * Shows the file being searched and its count of matches, and paints each change at once.
 */
#include "app/replace/HTMLGlobalProgress.h"

#include <QGridLayout>
#include <QLabel>

namespace vm::app {

using namespace Qt::StringLiterals;

// The Qt::Dialog flag makes it a window of its own although it has a parent.
TGlobalProgressForm::TGlobalProgressForm(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(u"GlobalProgressForm"_s);
    auto *grid = new QGridLayout(this);
    CheckingLabel = new QLabel(u"Checking:"_s, this);
    FileLabel = new QLabel(this);
    FileLabel->setObjectName(u"FileLabel"_s);
    FileLabel->setMinimumWidth(200);
    CountLabel = new QLabel(this);
    CountLabel->setObjectName(u"CountLabel"_s);
    grid->addWidget(CheckingLabel, 0, 0);
    grid->addWidget(FileLabel, 0, 1);
    grid->addWidget(CountLabel, 1, 1);
}

void TGlobalProgressForm::showFile(const QString &name)
{
    FileLabel->setText(name);
    CountLabel->setText(u"0"_s);
    // repaint() draws now, where update() would wait for the event loop.
    repaint();
}

void TGlobalProgressForm::showCount(int count)
{
    CountLabel->setText(QString::number(count));
    // Only the count changed, so only its label is redrawn.
    CountLabel->repaint();
}

} // namespace vm::app
