#pragma once

// Room app/preview: the internal browser (TIntBrowserArea) with its scheme and the preview
// commands (PreviewCommands), the external browsers, the application buttons with their dialog
// TAppCmdForm, and the "Select ISP" window TISPSelectForm. It may include the rooms below the
// main window and the engine (the table: cmake/Rooms.txt).

namespace vm::app {

// The URL scheme the internal browser reads previewed pages through: "vellumark-preview:" and
// the file's absolute path.
inline constexpr char PreviewScheme[] = "vellumark-preview";

// What the internal browser needs before the application object exists: contexts shared between
// windows, the preview's scheme registered, and Chromium's sandbox off when the program runs as
// root (which it refuses to start under). Run once by the program and by the window tests.
void prepareInternalBrowser();

} // namespace vm::app
