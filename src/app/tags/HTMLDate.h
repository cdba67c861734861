#pragma once

#include "core/tags/DateTexts.h"

#include <QDateTime>
#include <QDialog>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace vm::app {

// "Insert Date/Time": builds a date, a time or another inserted value, as the text it reads now
// or as the codes a publish run replaces, and keeps the user's replace codes.
class TDateForm : public QDialog {
    Q_OBJECT
public:
    enum Page { DatePage, TimePage, UserPage };

    // `fileName` and `fullPath` are the active document's, shown for the two file codes.
    TDateForm(Page page, const QString &fileName, const QString &fullPath,
              QWidget *parent = nullptr);

    // Runs the dialog on `page`: on OK the text to insert (nothing from the "User Definitions"
    // page when it is empty), nothing on Cancel.
    static std::optional<QString> ask(QWidget *parent, Page page, const QString &fileName,
                                      const QString &fullPath);

    // What OK inserts: the actual text when the first radio button is chosen, else the code.
    QString chosenText() const;

    // The moment and the locale the values are made with, replaceable for tests; the pages
    // are set up again when they change.
    void setClock(std::function<QDateTime()> now, const QLocale &locale);
    // How "Print codes" prints its lines (tests look at them instead).
    std::function<void(const QStringList &lines)> printCodes;

    tags::DateTexts texts() const;

    QTabWidget *PageControl = nullptr;
    QRadioButton *ActualButton = nullptr;
    QRadioButton *PubButton = nullptr;
    QComboBox *ActualEdit = nullptr;
    QComboBox *PubEdit = nullptr;
    QPlainTextEdit *ActualMemo = nullptr;
    QToolButton *ExpandButton = nullptr;
    // Date page.
    QToolButton *Day1Button = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    QToolButton *SpeedButton7 = nullptr;
    QToolButton *SpeedButton8 = nullptr;
    QToolButton *SpeedButton9 = nullptr;
    QToolButton *SpeedButton10 = nullptr;
    QToolButton *DashButton = nullptr;
    QToolButton *StrokeButton = nullptr;
    QToolButton *DeleteButton = nullptr;
    // Time page.
    QToolButton *Hour0Button = nullptr;
    QToolButton *HourNo0Button = nullptr;
    QToolButton *Min0Button = nullptr;
    QToolButton *MinNo0Button = nullptr;
    QToolButton *Sec0Button = nullptr;
    QToolButton *SecNo0Button = nullptr;
    QToolButton *AMPMButton = nullptr;
    QToolButton *HrsButton = nullptr;
    QToolButton *AtButton = nullptr;
    QToolButton *LocalTimeButton = nullptr;
    QToolButton *GMTButton = nullptr;
    QToolButton *TrueGMTButton = nullptr;
    QToolButton *Delete2Button = nullptr;
    // User Definitions page.
    QPushButton *NewButton = nullptr;
    QPushButton *DelButton = nullptr;
    QPushButton *SaveButton = nullptr;
    QPushButton *PrintButton = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

    // Handlers.
    void Delete2ButtonClick();
    void GMTButtonClick();
    void TrueGMTButtonClick();
    void ExpandButtonClick();
    void NewButtonClick();
    void SaveButtonClick();
    void DelButtonClick();
    void PrintButtonClick();
    void OKButtonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QToolButton *itemButton(const char *name, const QString &caption, const QString &hint,
                            const QString &item, const QString &shown = QString());
    void addItem(const QString &item, const QString &shown);
    void setTexts(const tags::DateTexts &texts);
    QString actualText() const;
    void setUpPage(int page);
    void loadPairs(const QList<tags::DatePair> &pairs);
    QString zone() const;

    std::function<QDateTime()> m_now;
    QLocale m_locale;
    QString m_fileName;
    QString m_fullPath;
};

} // namespace vm::app
