// Saves glossary items one after another and exits: 0 when every save worked.
//   glossary_save_child INDEX TEMPLATE-FOLDER OLD-ITEMS NEW-ITEMS
// It first writes each of the OLD-ITEMS items "Item00", "Item01"... (their files exist) with
// its new text, then makes the NEW-ITEMS items "New00", "New01"... A test kills it on the way.
#include "GlossaryTexts.h"

#include "core/glossary/GlossaryStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    vm::glossary::GlossaryStore store(args[1], args[2]);
    if (store.load())
        return 3;
    const int oldItems = args[3].toInt();
    const int newItems = args[4].toInt();
    const auto save = [&store](const QString &title, const QString &text) {
        const vm::Status saved = store.save(title, text);
        if (!saved)
            std::fprintf(stderr, "%s: %s\n", qUtf8Printable(saved.error().file),
                         qUtf8Printable(saved.error().message));
        return saved.ok() && !store.load();
    };
    for (int i = 0; i < oldItems; ++i) {
        if (!save(glossarykill::oldTitle(i), glossarykill::itemText(i, true)))
            return 1;
    }
    for (int i = 0; i < newItems; ++i) {
        if (!save(glossarykill::newTitle(i), glossarykill::itemText(i, false)))
            return 1;
    }
    return 0;
}
