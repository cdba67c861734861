#pragma once

#include "core/tags/MetaTags.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace vm::app {

// The meta dialog: the META tags of a page on three pages, and a fourth, hidden until the
// keyword button fills it, listing the page's own words.
class THTMLMetaForm : public QDialog {
    Q_OBJECT
public:
    // `documentText` is the page without the tags the dialog took out: the keyword list reads
    // it. The fields start as `fields`, the date fields exactly as given (not converted).
    THTMLMetaForm(const tags::MetaFields &fields, QString documentText, QWidget *parent = nullptr);

    tags::MetaFields fields() const;

    QTabWidget *PageControl = nullptr;
    QWidget *GeneralSheet = nullptr;
    QWidget *AdvancedSheet = nullptr;
    QWidget *RedirectionSheet = nullptr;
    QWidget *KeywordsSheet = nullptr;
    QLineEdit *KeywordMemo = nullptr;
    QLineEdit *DescriptionEdit = nullptr;
    QLabel *CounterLabel = nullptr;
    QLineEdit *RatingEdit = nullptr;
    QLineEdit *RevisitEdit = nullptr;
    QLineEdit *ObjectTypeEdit = nullptr;
    QLineEdit *ExpireEdit = nullptr;
    QLineEdit *CreationEdit = nullptr;
    QLineEdit *ReplyToEdit = nullptr;
    QComboBox *ResourceTypeCombo = nullptr;
    QComboBox *DistributionCombo = nullptr;
    QLineEdit *CopyrightEdit = nullptr;
    QCheckBox *DontIndexCheck = nullptr;
    QCheckBox *DontFollowCheck = nullptr;
    QLineEdit *TargetWindowEdit = nullptr;
    QCheckBox *NoCacheCheck = nullptr;
    QCheckBox *USDates = nullptr;
    QCheckBox *ISOCheckBox = nullptr;
    QLineEdit *RedirectURLEdit = nullptr;
    QLineEdit *RedirectSecsEdit = nullptr;
    QListWidget *KeyList = nullptr;
    QPushButton *KeywordButton = nullptr;
    QPushButton *AddKeyButton = nullptr;
    QPushButton *AddExButton = nullptr;
    QPushButton *UnselectButton = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

    void KeywordButtonClick();
    void AddKeyButtonClick();
    void AddExButtonClick();
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void dateChanged(QLineEdit *edit);
    QStringList selectedLines() const;

    QString m_documentText;
};

} // namespace vm::app
