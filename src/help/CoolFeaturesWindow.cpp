#include "help/CoolFeaturesWindow.h"

#include "core/GlobalModule.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"

#include <QCloseEvent>

namespace {

// One tip a line; the label column's blank lines follow how each tip wraps at the
// column's width, so a tip that grows past its lines pushes the numbers out of step.
const char* const kTips =
    "Control-click the message title for a pop-up menu.\r"
    "Click the message title in the recorder's display to see the date and time the "
    "message was made.\r"
    "Alt-click the Record button to pause.\r"
    "Recording goes on while you work in other programs.\r"
    "Control-click Forward or Rewind to go to the last or the first recording of the "
    "channel.\r"
    "\r"
    "\r"
    "\r"
    "Messages are QuickTime files: edit them with QuickTime Pro or any movie editor.\r"
    "Turn a message into MP3 with iTunes: the Send button hands the message to iTunes, "
    "which converts it.\r"
    "Drag a message from the message palette (Tools menu) to iTunes, QuickTime, an e-mail "
    "or any program that takes QuickTime files.\r"
    "Messages also play in Windows Media Player.\r"
    "\r"
    "\r"
    "\r"
    "Hold Shift while you click a sticky to cascade the stickies under it into a neat "
    "pile.\r"
    "Hold Shift while you drag and release a sticky to cascade the stickies under the "
    "dragged one.\r"
    "Choose Make Sticky in the Stickies menu to record into a new sticky.";

const char* const kLabels =
    "Recording Interface\r\r1.\r2.\r\r3.\r4.\r5.\r\r\rMessages\r\r6.\r\r7.\r\r8.\r\r9.\r\rStickies\r\r10.\r\r11.\r\r12.";

const QColor kInk(25, 25, 25);

}  // namespace

CoolFeaturesWindow::CoolFeaturesWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint),
      GroupBox1(this),
      StaticText1(&GroupBox1, QString::fromUtf8(kTips)),
      StaticText3(&GroupBox1, QString::fromUtf8(kLabels))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Cool Features - Try 'em"));
    setFixedSize(465, 472);

    const QString arial = QStringLiteral("Arial");
    GroupBox1.Place(30, 27, 405, 418);
    GroupBox1.SetTextFont(arial, 12);
    StaticText1.Place(72, 64, 358, 366);
    StaticText1.SetMultiline(true);
    StaticText1.SetTextFont(arial, 12);
    StaticText1.SetTextColor(kInk);
    StaticText3.Place(46, 36, 118, 400);
    StaticText3.SetMultiline(true);
    StaticText3.SetTextFont(arial, 12, true);
    StaticText3.SetTextColor(kInk);
    // The tips lie over the label column's right part; their blank lines leave the headings free.
    StaticText1.raise();
}

void CoolFeaturesWindow::Show() { platform::Windows::BringToFront(this); }

void CoolFeaturesWindow::ShowWindow() { platform::Implicit<CoolFeaturesWindow>().Show(); }

void CoolFeaturesWindow::showEvent(QShowEvent*)
{
    if (mOpened) return;
    mOpened = true;
    Event_Open();
}

void CoolFeaturesWindow::Event_Open()
{
    platform::Windows::CentreOnMainScreen(this);
}

void CoolFeaturesWindow::closeEvent(QCloseEvent* e)
{
    Event_Close();
    QWidget::closeEvent(e);
}

void CoolFeaturesWindow::Event_Close()
{
    // Only an open recorder is repainted: asking for a closed one would create it.
    if (!GlobalModule::ZBWindowOpen) return;
    ZBWindow& recorder = platform::Implicit<ZBWindow>();
    recorder.update();
}
