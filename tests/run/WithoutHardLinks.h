// Makes a test program's file system one without renaming that refuses to
// replace, without hard links and without unnamed files, as FAT through FUSE
// is: linked into the program, WithoutHardLinks.cpp takes the C library's
// place for the engine's calls.
#pragma once

namespace vorlo::test {

// The error the next plain rename fails with; 0 lets it through.
extern int nextRenameError;

} // namespace vorlo::test
