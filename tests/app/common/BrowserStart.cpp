// Linked into every window test: what the internal browser needs before the application object
// exists, as the program does it at its start.

#include "app/preview/BrowserStartup.h"

namespace {

const bool browserPrepared = (vm::app::prepareInternalBrowser(), true);

} // namespace
