// The sound-settings dialog offers only what the encoder records: every choice it lets the
// user make starts a recording.

#include "platform/CaptureEncoder.h"
#include "platform/SoundInputDialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QStandardItemModel>

using platform::SoundGrabber;
using platform::SoundInputDialog;

namespace {

// Returns false for a missing row, and for the whole menu if its model is not a
// QStandardItemModel, so such a menu would count as refusing everything.
bool enabled(QComboBox* menu, int i)
{
    auto* model = qobject_cast<QStandardItemModel*>(menu->model());
    return model && model->item(i) && model->item(i)->isEnabled();
}

// Checks each size row both ways against CanEncode: an enabled row that cannot be encoded fails,
// and so does a disabled one that can. Changing the compression index has to refresh the size menu
// first.
TEST(SoundInputChoices, EveryCombinationOfferedCanBeRecorded)
{
    SoundGrabber::Settings current;
    current.Compression = QStringLiteral("twos");
    current.SampleSize = 8;
    SoundInputDialog d(current, {});
    int offered = 0, refused = 0;
    for (int c = 0; c < d.CompressionMenu->count(); ++c) {
        d.CompressionMenu->setCurrentIndex(c);
        const QString compression = d.CompressionMenu->currentData().toString();
        SCOPED_TRACE(compression.toStdString());
        // Whatever stays chosen records.
        EXPECT_TRUE(platform::CaptureEncoder::CanEncode(compression, d.Chosen().SampleSize)) << d.Chosen().SampleSize;
        for (int s = 0; s < d.SizeMenu->count(); ++s) {
            const int size = d.SizeMenu->itemData(s).toInt();
            EXPECT_EQ(enabled(d.SizeMenu, s), platform::CaptureEncoder::CanEncode(compression, size)) << size;
            (enabled(d.SizeMenu, s) ? offered : refused)++;
        }
    }
    // Menus with no rows would skip the loops and pass, so both kinds of row must have turned up.
    EXPECT_GT(offered, 0);
    EXPECT_GT(refused, 0) << "alac takes no 8 bits, sowt none either";
}

TEST(SoundInputChoices, ACompressionThatCannotTakeTheSizeMovesItToOneItCan)
{
    SoundGrabber::Settings current;
    current.Compression = QStringLiteral("twos");
    current.SampleSize = 8;
    SoundInputDialog d(current, {});
    // Confirms that the dialog opens at 8 bits; otherwise the 16 below would not show that the
    // size moved.
    ASSERT_EQ(d.Chosen().SampleSize, 8);
    const int alac = d.CompressionMenu->findData(QStringLiteral("alac"));
    if (alac < 0) GTEST_SKIP() << "no ALAC encoder here";
    d.CompressionMenu->setCurrentIndex(alac);
    EXPECT_EQ(d.Chosen().Compression, QStringLiteral("alac"));
    EXPECT_EQ(d.Chosen().SampleSize, 16);
}

}  // namespace
