/*
 * Builds a small, fixed-size window that stays on top, with a bold heading above a wrapped warning
 * text, and centres it the first time it is shown.
 */
#include "core/BackgroundRecordingWarningWindow.h"

#include "platform/Windows.h"
#include "texts/LocalizationModule.h"

#include <cmath>

BackgroundRecordingWarningWindow::BackgroundRecordingWarningWindow()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowDoesNotAcceptFocus)
{
    // It appears while the user works in another program: it never takes the focus, and
    // closing it ends it, so the next warning opens centred again.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFixedSize(357, 132);

    // Both labels are children of the window, so Qt deletes them with it; index 1 is the heading,
    // index 0 the text.
    StaticTexts[1] = new QLabel(LocalizationModule::ksWarning(), this);
    StaticTexts[1]->setGeometry(17, 9, 100, 20);
    QFont bold = font();
    bold.setPointSize(12);
    bold.setBold(true);
    StaticTexts[1]->setFont(bold);

    StaticTexts[0] = new QLabel(LocalizationModule::ksBRWRecordingWarning(), this);
    StaticTexts[0]->setGeometry(44, 36, 302, 70);
    QFont plain = font();
    plain.setPointSize(13);
    StaticTexts[0]->setFont(plain);
    StaticTexts[0]->setWordWrap(true);
    StaticTexts[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void BackgroundRecordingWarningWindow::showEvent(QShowEvent*)
{
    // A show event also follows a hide; without the flag, each one would move the window back to
    // the centre.
    if (mOpened) return;
    mOpened = true;
    const QRect s = platform::Windows::MainScreen();
    // For a 1920 by 1080 screen this gives floor(960 - 178.5) = 781 and 540 - 66 = 474.
    move(int(std::floor(s.width() / 2.0 - width() / 2.0)), int(std::floor(s.height() / 2.0 - height() / 2.0)));
}
