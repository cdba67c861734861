#pragma once

namespace vm::optsweep {

// Deletes Vellumark's settings tree of the current user ("Software\Orlwick\Vellumark" with every
// key and value below it). The company key "Software\Orlwick" is opened without being created and
// stays even when nothing is left in it; no other tree is touched.
//
// On Windows this is the registry below HKEY_CURRENT_USER. Elsewhere the tree is the file
// "<config folder>/Orlwick/Vellumark.conf" (folder and file names matched without regard to
// case), looked up in the user's configuration folder at every call.
//
// Returns true when the tree is gone afterwards, also when there was none. Never shows anything.
bool removeVellumarkSettings();

} // namespace vm::optsweep
