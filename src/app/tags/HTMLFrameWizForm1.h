#pragma once

#include "core/tags/FrameTexts.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace vm::app {

// The frames wizard: a FRAMESET on one page, a FRAME on the other. "&Apply" builds the tag of
// the page shown and leaves the dialog open; OK builds it and closes.
class TFrameWizForm : public QDialog {
    Q_OBJECT
public:
    enum Mode { FramesetMode = 1, FrameMode = 2 };
    // `build` puts the tag of the mode in; `baseFolder` is where a chosen frame source is seen
    // from.
    TFrameWizForm(Mode mode, QString baseFolder, std::function<void(TFrameWizForm &)> build,
                  QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    tags::TagPair framesetTags() const;
    tags::FrameOptions frameOptions() const;

    QTabWidget *PageControl = nullptr;
    QWidget *FramesetSheet = nullptr;
    QWidget *FrameSheet = nullptr;
    QLineEdit *RowsEdit = nullptr;
    QSpinBox *RowsUpDown = nullptr;
    QLineEdit *ColsEdit = nullptr;
    QSpinBox *ColsUpDown = nullptr;
    QLineEdit *NameEdit = nullptr;
    QLineEdit *URLEdit = nullptr;
    QToolButton *BrowseButton = nullptr;
    QLineEdit *HeightEdit = nullptr;
    QSpinBox *HeightUpDown = nullptr;
    QLineEdit *WidthEdit = nullptr;
    QSpinBox *WidthUpDown = nullptr;
    QComboBox *ScrollingCombo = nullptr;
    QCheckBox *NoResizeCheck = nullptr;
    QCheckBox *FrameBorderCheck = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *ApplyButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    Mode m_mode;
    QString m_baseFolder;
    std::function<void(TFrameWizForm &)> m_build;
};

} // namespace vm::app
