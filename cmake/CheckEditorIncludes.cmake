# Fails when a file outside the editor room includes a header of the text widget, or one of the
# editor's own private headers: everything else reaches a document through the editor's door.
#   ROOT  the sources to check (src)
cmake_policy(SET CMP0057 NEW)
# The editor's folder: its files may include anything.
set(EDITOR_ROOM "${ROOT}/app/workspace/editor")
# Windows with small text widgets of their own (a report, a sample, a field), never a
# document's editor; relative to ROOT.
set(own app/tagcheck/TagCheckMain.cpp app/tags/UserDefForm.cpp app/colouring/HTMLTagColour.cpp)
file(GLOB_RECURSE sources "${ROOT}/*.h" "${ROOT}/*.cpp")
set(widget_headers
    QTextCursor QTextDocument QTextDocumentFragment QTextLayout QTextLine QTextBlock
    QTextBlockFormat QTextCharFormat QTextFormat QTextOption QTextFragment QTextFrame QTextList
    QTextTable QTextObject QAbstractTextDocumentLayout QPlainTextEdit QPlainTextDocumentLayout
    QTextEdit QTextBrowser QSyntaxHighlighter EditorStyles)
list(JOIN widget_headers "|" alternatives)
get_filename_component(room "${EDITOR_ROOM}" ABSOLUTE)
set(bad "")
set(checked 0)
foreach(f IN LISTS sources)
    get_filename_component(absolute "${f}" ABSOLUTE)
    string(FIND "${absolute}" "${room}/" inRoom)
    if(inRoom EQUAL 0)
        continue()
    endif()
    file(RELATIVE_PATH relative "${ROOT}" "${absolute}")
    if(relative IN_LIST own)
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
        if(line MATCHES "[<\"/](${alternatives})(\\.h)?[>\"]")
            list(APPEND bad "${f}: ${line}")
        endif()
    endforeach()
endforeach()
if(bad)
    list(JOIN bad "\n" report)
    message(FATAL_ERROR "Only the editor room (${EDITOR_ROOM}) may include the text widget's "
                        "headers; the others use the editor's door:\n${report}")
endif()
message(STATUS "editor headers: only in the editor room (${checked} files checked)")
