#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeView;

namespace vm::app {

// The batch window of "M&ultiPublish" and "Mult&iCopy": a drive box and folder tree, twelve
// tabs of folder groups (the last, "Temp", never stored), the buttons that add and delete
// folders and rename a tab, and, for a publish, the revision choice, the publishing options
// (kept in the "Publish" settings as the publisher window keeps them) and "Log this operation".
class TFolderSelectForm : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { Publish, Copy };
    explicit TFolderSelectForm(Purpose purpose, QWidget *parent = nullptr);

    QComboBox *DriveComboBox = nullptr;
    QTreeView *DirectoryTree = nullptr;
    QTabWidget *GroupTabs = nullptr;
    QListWidget *GroupList[12] = {};
    QPushButton *PubAddButton = nullptr;
    QPushButton *PubDeleteButton = nullptr;
    QPushButton *TabNameButton = nullptr;
    QLineEdit *TabNameEdit = nullptr;
    QPushButton *FinishButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QGroupBox *RevisionGroup = nullptr;
    QRadioButton *MajorRadio = nullptr;
    QRadioButton *MinorRadio = nullptr;
    QRadioButton *NoneRadio = nullptr;
    QGroupBox *OptionsPanel = nullptr;
    QCheckBox *CompactCheck = nullptr;
    QCheckBox *WrapTextCheck = nullptr;
    QSpinBox *LineLengthEdit = nullptr;
    QRadioButton *UpperCaseRadio = nullptr;
    QRadioButton *LowerCaseRadio = nullptr;
    QRadioButton *NoChangeRadio = nullptr;
    QCheckBox *BlankLinesCheck = nullptr;
    QCheckBox *RemoveCommentsCheck = nullptr;
    QCheckBox *LogCheck = nullptr;
    QLabel *PurposeLabel = nullptr;

    // The folder shown in the tree (the one "< Add" adds).
    QString folder() const;
    void setFolder(const QString &folder);
    // The groups as the tabs hold them, and the active group's folders.
    QList<QStringList> groups() const;
    QStringList activeGroup() const;
    // Fills the groups from the settings.
    void loadGroups();

    void PubAddButtonClick();
    void PubDeleteButtonClick();
    void TabNameButtonClick();
    void FinishButtonClick();

private:
    void buildControls(Purpose purpose);
    void FormCreate();
    void updateWrapControls();
    void writeTagCase();
    void finishTabName();

    QFileSystemModel *m_folders = nullptr;
    QString m_folder;
};

} // namespace vm::app
