// Every case of this program starts as in a process of its own: the environment it started
// with, and a home emptied of what an earlier case made, moved or removed.

#include "support/TestEnv.h"

namespace {
const bool registered = zbtest::startEachCaseClean();
}  // namespace
