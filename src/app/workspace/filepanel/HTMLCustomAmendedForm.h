#pragma once

#include "core/workspace/filepanel/FilePanelRules.h"

#include <QDialog>

#include <optional>
#include <utility>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vm::app {

// Asks how far back "Custom..." selects modified files: the last 1 to 999 sessions, days, weeks
// or hours (one session by default).
class TCustomAmendedForm : public QDialog {
    Q_OBJECT
public:
    explicit TCustomAmendedForm(QWidget *parent = nullptr);

    int count() const;
    workspace::AmendedUnit unit() const;

    // Runs the dialog modally, centred on the work area: the number and the unit on OK, nothing
    // on Cancel.
    static std::optional<std::pair<int, workspace::AmendedUnit>> ask(QWidget *parent);

    QLabel *HeadingLabel = nullptr;
    QLabel *LastLabel = nullptr;
    QSpinBox *CountEdit = nullptr;
    QRadioButton *SessionsButton = nullptr;
    QRadioButton *DaysButton = nullptr;
    QRadioButton *WeeksButton = nullptr;
    QRadioButton *HoursButton = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace vm::app
