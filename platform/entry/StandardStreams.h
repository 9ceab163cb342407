// Where a run that writes its results (the batch mode, the help) writes them:
// main() opens the standard streams before it runs and closes them with its
// exit status.
#pragma once

namespace platform {

// A Linux program has standard output and error wherever it is started: a
// closed one is its starter's choice, and writing to it fails as it should.
inline void OpenStandardStreams() {}
inline void CloseStandardStreams(int) {}

}  // namespace platform
