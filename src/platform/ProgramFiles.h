#pragma once
// Where the program's own files are: beside the executable, so that the build tree and an
// installed copy both work (bin/zembrolt, share/zembrolt/..., lib/zembrolt/...).
// ZB_SHARE_DIR and ZB_LIB_DIR in the environment override them (tests).

#include <QString>

namespace platform::ProgramFiles {

QString ShareDir();                    // share/zembrolt
QString LibDir();                      // lib/zembrolt
QString Share(const QString& relative);  // a file below ShareDir()
QString Lib(const QString& relative);    // a file below LibDir()

}  // namespace platform::ProgramFiles
