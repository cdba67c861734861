# Fails when a file of the engine includes a QtWidgets or QtGui header.
file(GLOB_RECURSE sources "${ROOT}/*.h" "${ROOT}/*.cpp")
set(gui_headers
    QtWidgets QtGui QtPrintSupport QtWebEngineWidgets QWidget QApplication QGuiApplication
    QMainWindow QDialog QMessageBox QFileDialog QTextEdit QPlainTextEdit QLabel QPushButton
    QColor QFont QFontMetrics QPixmap QImage QIcon QPainter QPalette QBrush QPen QScreen
    QClipboard QTextDocument QTextCursor QAction QKeySequence QCursor QDesktopServices)
list(JOIN gui_headers "|" alternatives)
set(bad "")
foreach(f IN LISTS sources)
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
        if(line MATCHES "[<\"/](${alternatives})(/[^>\"]*)?(\\.h)?[>\"]")
            list(APPEND bad "${f}: ${line}")
        endif()
    endforeach()
endforeach()
if(bad)
    list(JOIN bad "\n" report)
    message(FATAL_ERROR "The engine must include QtCore headers only:\n${report}")
endif()
list(LENGTH sources checked)
message(STATUS "engine includes: QtCore only (${checked} files checked)")
