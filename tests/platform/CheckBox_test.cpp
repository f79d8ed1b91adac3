/*
 * Drives a check box by click and by code, recording what its Action sees each time it runs.
 */
#include "platform/CheckBox.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

TEST(CheckBox, ActionRunsWhenTheValueChangesByClickOrCode)
{
    QWidget window;
    platform::CheckBox box(&window, "Show");
    box.Place(10, 10, 100, 20);
    QList<bool> seen;
    box.Action = [&] { seen << box.Value(); };
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 10));
    box.SetValue(false);
    // Already false, so Action must not run again.
    box.SetValue(false);
    EXPECT_EQ(seen, (QList<bool>{true, false}));
}

}  // namespace
