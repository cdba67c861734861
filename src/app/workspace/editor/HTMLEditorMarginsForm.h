#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QSpinBox;
class QTextEdit;

namespace vm::app {

// The paragraph indents of the editors, in points.
struct EditorMargins {
    int leftMargin = 0;  // indent of a paragraph's first line
    int leftIndent = 0;  // indent of the following lines relative to the first
    int rightMargin = 0; // right indent
    bool operator==(const EditorMargins &) const = default;
};

// Asks for the three paragraph indents. A sample paragraph long enough to wrap shows them as
// they are set.
class TEditorMarginsForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditorMarginsForm(const EditorMargins &current, QWidget *parent = nullptr);

    EditorMargins margins() const;

    // Runs the dialog modally: the indents on OK, nothing on Cancel.
    static std::optional<EditorMargins> ask(QWidget *parent, EditorMargins current);

    QLabel *LeftMarginLabel = nullptr;
    QSpinBox *LeftMarginEdit = nullptr;
    QLabel *LeftIndentLabel = nullptr;
    QSpinBox *LeftIndentEdit = nullptr;
    QLabel *RightMarginLabel = nullptr;
    QSpinBox *RightMarginEdit = nullptr;
    QTextEdit *SampleText = nullptr;
    QLabel *ExplanationLabel = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

private:
    void updateSample();
};

} // namespace vm::app
