#pragma once
// A trace of what the program shows and plays, for tests that watch another process:
// when ZB_TRACE names a file, each event is appended to it as one line of Tab-separated
// fields, the first being the kind ("sound", "alert", "msgbox", ...) and the second the
// milliseconds since the epoch. Carriage returns and line ends in a field are written \r, \n.

#include <QStringList>

namespace platform::Trace {

bool Enabled();
void Write(const QString& kind, const QStringList& fields);

}  // namespace platform::Trace
