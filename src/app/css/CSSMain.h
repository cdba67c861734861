#pragma once

// Room app/css: the CSS wizard TCSSMainForm and its commands. It may include the tag commands
// and every room below them (the table: cmake/Rooms.txt).

#include "core/css/CssWizardText.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace vm::app {

// The CSS wizard: a style sheet built rule by rule from property controls on five pages. It is
// created once and kept; its controls and sheet keep their contents between uses.
class TCSSMainForm : public QDialog {
    Q_OBJECT
public:
    explicit TCSSMainForm(QWidget *parent = nullptr);

    // A style block found in the document: its sheet replaces StyleMemo's text (the caret at its
    // end), OK is enabled and "Add <STYLE> tags" ticked; OK writes `startTag` again.
    void loadBlock(const QString &sheet, const QString &startTag);
    // No block in the document: OK writes the wizard's own start tag.
    void forgetBlock();
    // The text OK produced.
    QString resultText() const { return m_result; }

    // The controls' values, and the controls set from values (Edit Rule).
    css::WizardValues controlValues() const;
    void setControlValues(const css::WizardValues &values);
    // StyleMemo's text with CR LF line breaks.
    QString sheetText() const;

    void StyleAddButtonClick();
    void StyleClearButtonClick();
    void EditRuleButtonClick();
    void OKButtonClick();
    void CancelButtonClick();

    QTabWidget *PageControl;
    QComboBox *SelectorCombo;
    QLineEdit *ClassNameEdit;
    QPlainTextEdit *StyleMemo;
    QPushButton *StyleAddButton;
    QPushButton *EditRuleButton;
    QPushButton *StyleClearButton;
    QCheckBox *AddStyleCheck;
    QPushButton *OKButton;
    QPushButton *CancelButton;

    QComboBox *VisFontCombo;
    QListWidget *FontList;
    QPushButton *FontAddButton;
    QPushButton *FontDeleteButton;
    QLabel *FontPreview;
    QSpinBox *FontSizeEdit;
    QComboBox *FontSizeUnit;
    QComboBox *FontSizeExtra;
    QComboBox *FontStyleCombo;
    QComboBox *FontVariantCombo;
    QComboBox *FontWeightCombo;

    QComboBox *ColorCombo;
    QPushButton *ColorMoreButton;
    QLineEdit *ColorEdit;
    QComboBox *BackColorCombo;
    QPushButton *BackColorMoreButton;
    QLineEdit *BackColorEdit;
    QRadioButton *TransparentRadio;
    QSpinBox *WordSpacingEdit;
    QComboBox *WordSpacingUnit;
    QRadioButton *WordSpacingNormal;
    QSpinBox *LetterSpacingEdit;
    QComboBox *LetterSpacingUnit;
    QRadioButton *LetterSpacingNormal;
    QCheckBox *UnderlineCheck;
    QCheckBox *OverlineCheck;
    QCheckBox *LineThroughCheck;
    QCheckBox *BlinkCheck;
    QCheckBox *NoneCheck;
    QComboBox *TextTransformCombo;
    QComboBox *VerticalAlignCombo;
    QSpinBox *LineHeightEdit;
    QComboBox *LineHeightUnit;
    QSpinBox *TextIndentEdit;
    QComboBox *TextIndentUnit;
    QComboBox *TextAlignCombo;
    QComboBox *WhiteSpaceCombo;

    QComboBox *DisplayCombo;
    QSpinBox *PaddingEdit;
    QComboBox *PaddingUnit;
    QComboBox *PaddingSide;
    QSpinBox *BorderWidthEdit;
    QComboBox *BorderWidthUnit;
    QComboBox *BorderWidthExtra;
    QComboBox *BorderWidthSide;
    QSpinBox *MarginEdit;
    QComboBox *MarginUnit;
    QComboBox *MarginSide;
    QComboBox *BorderStyleCombo;
    QComboBox *BorderStyleSide;
    QComboBox *BorderColorCombo;
    QLineEdit *BorderColorEdit;
    QPushButton *BorderColorMoreButton;
    QComboBox *FloatCombo;
    QComboBox *ClearCombo;
    QSpinBox *HeightEdit;
    QComboBox *HeightUnit;
    QSpinBox *WidthEdit;
    QComboBox *WidthUnit;

    QComboBox *BackColorCombo2;
    QPushButton *BackColorMoreButton2;
    QLineEdit *BackColorEdit2;
    QRadioButton *TransparentRadio2;
    QComboBox *ListStyleTypeCombo;
    QLineEdit *ListStyleImageEdit;
    QComboBox *ListStylePositionCombo;
    QLineEdit *BackgroundImageEdit;
    QSpinBox *BackgroundXEdit;
    QComboBox *BackgroundXUnit;
    QComboBox *BackgroundXKeyword;
    QSpinBox *BackgroundYEdit;
    QComboBox *BackgroundYUnit;
    QComboBox *BackgroundYKeyword;
    QComboBox *BackgroundAttachmentCombo;
    QComboBox *BackgroundRepeatCombo;

private:
    void buildControls();
    void connectHandlers();
    void resetControls();
    void PageControlChanging(int index);
    void updateEditRule();
    void moreColour(QComboBox *combo, QLineEdit *edit);
    void setBackgroundColour(const QString &text);
    void insertInMemo(const QString &text);

    QString m_result;
    QString m_startTag;
    bool m_programmatic = false; // StyleMemo changed by the wizard itself, not typed
    bool m_leavingRefused = false;
    int m_page = 0;
    // Edit Rule: the rule being edited (its place in StyleMemo) and what the controls cannot
    // show; none while `m_editing` is false.
    bool m_editing = false;
    int m_ruleStart = 0;
    int m_ruleEnd = 0;
    QStringList m_kept;
};

} // namespace vm::app
