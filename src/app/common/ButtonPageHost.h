#pragma once

class QWidget;

namespace vm::app {

// What a subsystem that puts controls on the button pages needs of the window that holds them
// (the main window): room on a page, the drop-down lists that hang from the pages' buttons, and
// the window itself as the parent of its objects and dialogs.
class ButtonPageHost {
public:
    // A drop-down list stands under its button with their right edges together, or just right
    // of it.
    enum class DropDownPlace { UnderButton, BesideButton };

    virtual ~ButtonPageHost() = default;

    virtual QWidget *hostWindow() = 0;
    // Appends `control` to button page `page` (0 "Common" to 12 "User"); false when there is no
    // such page.
    virtual bool addToButtonPage(int page, QWidget *control) = 0;
    // The widget the drop-down lists are children of.
    virtual QWidget *dropDownParent() = 0;
    // The lists float above the document area while open and close when the page changes; some
    // hang from the bottom of the button pages instead (`topAtPagesBottom`).
    // `onlyWithDocument`: closed by a page change only while a document is open.
    virtual void addDropDownList(QWidget *list, QWidget *button, DropDownPlace place,
                                 bool topAtPagesBottom = false, bool onlyWithDocument = false) = 0;
    // Places the drop-down lists after the top panel changed size.
    virtual void ToolbarPanelResize() = 0;
};

} // namespace vm::app
