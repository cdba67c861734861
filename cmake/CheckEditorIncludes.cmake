# Fails when a file outside the editor room includes a header of the text widgets (the document
# editor's Scintilla headers, Qsci/..., or Qt's text classes), or one of the editor's own private
# headers: everything else reaches a document through the editor's door.
#   ROOT  the sources to check (src)
cmake_policy(SET CMP0057 NEW)
# The editor room, relative to ROOT: its files may include anything. The editing commands and
# their dialogs have the editor's folder; the editor itself (the door TDocumentEditor, the
# position conversions, the style door's layout formats, the matching-tag marks, the
# completion list and the accessible object) stands in
# the documents' room below it, because the document slots hold the editors.
set(EDITOR_ROOM app/workspace/editor/ app/workspace/documents/DocumentEditor.
                app/workspace/documents/EditorAdapter. app/workspace/documents/EditorStyles.
                app/workspace/documents/EditorAccessible.
                app/workspace/documents/EditorTagMarks.
                app/workspace/documents/EditorCompletion.)
# Windows with small text widgets of their own (a report, a sample, a field), never a
# document's editor; relative to ROOT.
set(own app/tagcheck/TagCheckMain.cpp app/tags/UserDefForm.cpp app/colouring/HTMLTagColour.cpp
        app/tags/HTMLDate.cpp app/help/HTMLHelpForm.cpp app/common/ReportPanel.cpp
        app/replace/HTMLFindReplaceForm.cpp app/css/CSSMain.cpp
        app/imagemap/IMSelectImageMain.cpp app/tags/HTMLSelectForm.cpp app/glossary/HTMLGlossary.cpp)
file(GLOB_RECURSE sources "${ROOT}/*.h" "${ROOT}/*.cpp")
set(widget_headers
    QTextCursor QTextDocument QTextDocumentFragment QTextLayout QTextLine QTextBlock
    QTextBlockFormat QTextCharFormat QTextFormat QTextOption QTextFragment QTextFrame QTextList
    QTextTable QTextObject QAbstractTextDocumentLayout QPlainTextEdit QPlainTextDocumentLayout
    QTextEdit QTextBrowser QSyntaxHighlighter EditorStyles)
list(JOIN widget_headers "|" alternatives)
# The document editor's text widget: every header of the Scintilla editor (Qsci/...), in the
# editor room alone, the small text widgets' windows included.
set(scintilla "[<\"]Qsci/")
set(bad "")
set(checked 0)
foreach(f IN LISTS sources)
    get_filename_component(absolute "${f}" ABSOLUTE)
    file(RELATIVE_PATH relative "${ROOT}" "${absolute}")
    set(inRoom FALSE)
    foreach(prefix IN LISTS EDITOR_ROOM)
        string(FIND "${relative}" "${prefix}" at)
        if(at EQUAL 0)
            set(inRoom TRUE)
        endif()
    endforeach()
    if(inRoom)
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
        if(line MATCHES "${scintilla}" OR (NOT relative IN_LIST own AND
                                           line MATCHES "[<\"/](${alternatives})(\\.h)?[>\"]"))
            list(APPEND bad "${f}: ${line}")
        endif()
    endforeach()
endforeach()
if(bad)
    list(JOIN bad "\n" report)
    list(JOIN EDITOR_ROOM ", " roomText)
    message(FATAL_ERROR "Only the editor room (${roomText}) may include the text widget's "
                        "headers; the others use the editor's door:\n${report}")
endif()
message(STATUS "editor headers: only in the editor room (${checked} files checked)")
