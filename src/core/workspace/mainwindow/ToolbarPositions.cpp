/*
 * Stores a toolbar's position as six values under the toolbar's own settings key and reads them
 * back. Both directions build the key with toolbarKey and use the same value names, so the reader
 * finds what the writer stored. The dock name decides whether a position counts as stored, while
 * the other values fall back one by one.
 */
#include "core/workspace/mainwindow/ToolbarPositions.h"

#include "core/shell/SettingsKeys.h"

namespace vm::workspace {

namespace {

int integerOr(settings::SettingsBackend &backend, const QString &key, const char *name,
              int fallback)
{
    const auto value = backend.readValue(key, QString::fromLatin1(name));
    return value && value->type == settings::ValueType::Integer ? value->number : fallback;
}

} // namespace

QString toolbarKey(const QString &toolbarName)
{
    return QString::fromLatin1(keys::ToolbarsKey) + QLatin1Char('\\') + toolbarName;
}

std::optional<ToolbarPosition> readToolbarPosition(const QString &toolbarName,
                                                   settings::SettingsBackend &backend)
{
    const QString key = toolbarKey(toolbarName);
    if (!backend.keyExists(key))
        return std::nullopt;
    ToolbarPosition position;
    const auto dock = backend.readValue(key, QString::fromLatin1(ToolbarDockedTo));
    // Without a dock name of string type the whole position counts as not stored, even when the
    // numbers are there.
    if (!dock || dock->type != settings::ValueType::String)
        return std::nullopt;
    position.dockedTo = dock->text;
    position.dockRow = integerOr(backend, key, ToolbarDockRow, 0);
    position.dockPos = integerOr(backend, key, ToolbarDockPos, 0);
    position.floatLeft = integerOr(backend, key, ToolbarFloatLeft, 0);
    position.floatTop = integerOr(backend, key, ToolbarFloatTop, 0);
    // Every number but 0 means shown, and so does a missing or non-integer value, through the
    // fallback of 1.
    position.visible = integerOr(backend, key, ToolbarVisible, 1) != 0;
    return position;
}

bool writeToolbarPosition(const QString &toolbarName, const ToolbarPosition &position,
                          settings::SettingsBackend &backend)
{
    const QString key = toolbarKey(toolbarName);
    using settings::Value;
    bool ok = backend.writeValue(key, QString::fromLatin1(ToolbarDockedTo),
                                 Value::string(position.dockedTo));
    // The write stands before "&& ok" so that it runs even after an earlier one has failed; with
    // ok first, the short circuit would skip it. The result is true only when all six writes
    // succeed, and false can still leave some of them stored.
    ok = backend.writeValue(key, QString::fromLatin1(ToolbarDockRow),
                            Value::integer(position.dockRow)) &&
         ok;
    ok = backend.writeValue(key, QString::fromLatin1(ToolbarDockPos),
                            Value::integer(position.dockPos)) &&
         ok;
    ok = backend.writeValue(key, QString::fromLatin1(ToolbarFloatLeft),
                            Value::integer(position.floatLeft)) &&
         ok;
    ok = backend.writeValue(key, QString::fromLatin1(ToolbarFloatTop),
                            Value::integer(position.floatTop)) &&
         ok;
    ok = backend.writeValue(key, QString::fromLatin1(ToolbarVisible),
                            Value::integer(position.visible ? 1 : 0)) &&
         ok;
    return ok;
}

} // namespace vm::workspace
