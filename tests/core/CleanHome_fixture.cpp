// Every case of this program starts from an emptied home: the settings, fonts, helper and
// folders an earlier case made, moved or removed are gone before its fixture runs.

#include <gtest/gtest.h>

#include "support/TestEnv.h"

namespace {

class CleanHome : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { zbtest::clearHome(); }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CleanHome);
    return true;
}();

}  // namespace
