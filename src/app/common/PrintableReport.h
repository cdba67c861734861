#pragma once

#include <QString>

namespace vm::app {

// A report view that the print entries print instead of the document while it shows (the
// analysis report). The printing implements nothing of it; the report's window does.
class PrintableReport {
public:
    virtual ~PrintableReport() = default;
    virtual bool isShowing() const = 0;
    // The report's text, CR LF or LF breaks.
    virtual QString reportText() const = 0;
    // The title its printout carries.
    virtual QString reportTitle() const { return QStringLiteral("Web Page Analysis"); }
};

} // namespace vm::app
