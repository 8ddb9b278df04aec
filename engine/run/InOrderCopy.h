// The lines of a run read and handled one after another on the calling
// thread: the plain way to run, and where a run in chunks hands over what is
// left when its input needs the reading rules line by line.
#pragma once

#include "base/CodePage.h"
#include "platform/ByteSource.h"
#include "run/FixHost.h"
#include "run/FixRun.h"
#include "run/Modes.h"
#include "run/OutputFile.h"
#include "run/ProgressPacer.h"
#include "run/TextPosition.h"

namespace vorlo {

// Copies the lines of source to output (none in a check), then throws
// InputRefused for what reading them lost or joined. The counts hold all
// lines up to the end, but only the translation lines and values of source.
RunCounts CopyLinesInOrder(ByteSource& source, const TextPosition& from, const Mode& mode,
                           const CodePage& codePage, OutputFile* output, FixHost& host,
                           ProgressPacer& pacer);

} // namespace vorlo
