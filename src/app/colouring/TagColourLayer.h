#pragma once

#include "app/workspace/documents/TextStyles.h"
#include "core/colouring/TagColouring.h"

#include <QObject>

#include <optional>

namespace vm::app {

class TDocumentEditor;

// The tag colours of one editor, given through the editor's style door (TextStyles): the
// whole-document scan line by line with its small state, the classes of inserted markup and
// single classes for ranges. Presentation only: the text, the modified flag, the selection and
// the undo history never change when colours do, and the saved file never has any. Positions
// are the engine's (CR LF, a break counts two).
class TagColourLayer : public QObject {
    Q_OBJECT
public:
    explicit TagColourLayer(TDocumentEditor &editor);

    // The look of each class (the text class normally has none: the editor's own font and
    // colour).
    void setLooks(const ClassLooks &looks);

    // Colours the whole document by the whole-document scan.
    void colourDocument();
    // Colours `length` characters from `start` and the one after them by the range
    // classification.
    void colourRange(int start, int length);
    // Gives `length` characters from `start` one class.
    void paintRange(int start, int length, colouring::ColourClass cls);
    // Takes every colour away.
    void clear();

    // The class the next character typed at `position` takes; nothing: the class of the
    // character before it.
    void setInsertionClass(std::optional<colouring::ColourClass> cls, int position);
    // The class of the character at `position` (Text outside any coloured run).
    colouring::ColourClass classAt(int position) const;

private:
    TDocumentEditor &m_editor;
    TextStyles &m_styles;
};

} // namespace vm::app
