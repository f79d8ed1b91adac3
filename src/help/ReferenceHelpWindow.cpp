/*
 * Shows a fixed reference text beside an index of topics, with a picture laid over the text.
 * Instance hands out the current window, or makes a new one when there is none or the last was
 * closed, and Show brings it to the front. The constructor does the setting up: it places the
 * controls for the starting size, ties some of them to the window's edges, and last calls the
 * _Open methods, which adjust or fill controls already in place. Closing marks the window as
 * closed and leaves its deletion to Qt, and Instance relies on both.
 */
#include "help/ReferenceHelpWindow.h"

#include "platform/Picture.h"
#include "platform/TargetPlatform.h"
#include "platform/Windows.h"

#include <QCloseEvent>
#include <QPointer>

namespace {

// The empty lines after the overview's list leave room for the sticky's picture.
const char* const kReference =
    "(Note: this reference material is under construction)\r"
    "\r"
    "Introduction\r"
    "Zembrolt is simple to use: most of what it does is one click away on the recorder itself. "
    "This help introduces the basics of the program, suggests a few ways to put it to use, and "
    "explains its fuller features in depth, so that you can get the most out of every recording "
    "you make. Read it from the beginning, or go straight to the section you need.\r"
    "\r"
    "Overview\r"
    "Zembrolt has three main functions:\r"
    "1. A general-purpose recorder. Record lectures, personal notes, meetings, music, "
    "conversations or anything else you want to hear again later. Recording goes on while you "
    "work in other programs.\r"
    "2. Voice e-mail. A recorded message is attached in the QuickTime format to a new e-mail "
    "message of the mail client you have chosen, ready to be sent to anyone, whatever computer "
    "they use.\r"
    "3. Voice stickies. Sound sticky notes that stay on your desktop, well suited to reminders of"
    " things to do. Click a sticky to hear its message again.\r"
    "\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r"
    "Recording Messages\r"
    "Press the Record (+) button to start recording, and press it again to stop. Every message is"
    " saved in a channel; channels organise your messages the way folders organise documents, so "
    "that you can keep work, home and music apart. To edit a message's title, Control-click (or "
    "right-click) the title in the display and type the new one. Channel names are edited on the "
    "Channels tab of Preferences, which you open from the Edit menu. The Channel (c) button "
    "changes the channel, and new recordings are always saved in the current channel, whichever "
    "channel you were listening to before.\r"
    "\r"
    "Playing Messages\r"
    "While a message plays, the rewind and forward buttons play the previous or the next message."
    " Hold down the Control key while you press one of them to play through every message of the "
    "channel in turn, from the first one to the last. Playback can start anywhere in a message: "
    "click the diamond or the triangle in the display to show the playback slide bar, drag its "
    "triangle to the time you want, and then click Play. This is the quickest way to find one "
    "remark in a long meeting.\r"
    "\r"
    "Sending Voice email\r"
    "Before your first voice e-mail, enter your e-mail address and your SMTP server on the E-mail"
    " tab of Preferences, for example someone@example.com and smtp.example.com; your Internet "
    "provider or your network's administrator can tell you the name of your server. Then choose "
    "the Send to Mail command of the Send button: a new e-mail message opens in your mail client "
    "with your message attached to it. Fill in the recipient, add a few words if you like, and "
    "send it. The recipient can play the message in any player that reads QuickTime files.";

// The topics of the index; no folder is ever filled.
struct IndexRow {
    const char* text;
    bool folder;
};
// IndexListBox_Open adds these in table order, so a folder must stand before the rows meant to
// follow it: "Recording Messages" comes first, then "Recording Channels" and "Audio Compression".
const IndexRow kIndex[] = {
    {"Introduction", true},
    {"Overview", false},
    {"Recording Messages", true},
    {"Recording Channels", false},
    {"Audio Compression", false},
    {"Playing Messages", true},
    {"Navigation (Interface)", false},
    {"Play", false},
    {"Scroll Mode", false},
};

const QColor kRule(127, 127, 127);
const QColor kStrip(204, 204, 204);

}  // namespace

// C++ initialises the members in the order the header declares them, not in the order written
// here. HelpText must stay declared before Canvas1, which is constructed on it.
ReferenceHelpWindow::ReferenceHelpWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint),
      SearchButton(this, QStringLiteral("Search")),
      EditField1(this),
      IndexListBox(this),
      BevelButton1(this, QStringLiteral("<")),
      BevelButton2(this, QStringLiteral(">")),
      HelpText(this, platform::EditField::Kind::MultiLine),
      Canvas1(&HelpText),
      Line1(this, Qt::black),
      Line2(this, kRule),
      Line3(this, kRule),
      Rectangle1(this),
      Rectangle2(this),
      mAnchors(this)
{
    // Qt deletes the window after it closes, so it must be created with new, as Instance does, and
    // no plain pointer to it may be kept past a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Zembrolt Reference"));
    // The placements below are worked out for this size: the index, for example, runs from 39 to
    // 39 + 586 = 625, just inside the height of 626. A change here means going through those
    // numbers again.
    resize(638, 626);

    const QString system = QStringLiteral("System");
    SearchButton.Place(541, 9, 74, 20);
    SearchButton.SetDefault(true);
    SearchButton.SetTextFont(system, 12);

    EditField1.Place(104, 9, 425, 22);
    EditField1.SetBorder(true);
    EditField1.SetTextFont(QStringLiteral("Arial"), 11);

    IndexListBox.Place(0, 39, 176, 586);
    IndexListBox.SetHeading(QStringLiteral("Index"));
    IndexListBox.SetScrollBars(false, true);
    IndexListBox.SetTextFont(system, 11);
    // Set before IndexListBox_Open adds the rows, so the handler is in place from the first entry
    // on. The captured pointer stays valid because the list box is a member and cannot outlive the
    // window.
    IndexListBox.Change = [this] { IndexListBox_Change(); };

    // The two arrow buttons differ only in their left edge. They cover 14 to 39 and 51 to 76, both
    // clear of the search field, which starts at 104.
    for (auto [button, left] : {std::pair{&BevelButton1, 14}, std::pair{&BevelButton2, 51}}) {
        button->Place(left, 8, 25, 24);
        button->SetTextFont(system, 11, true);
        // Without a focus policy, a click on an arrow leaves the keyboard focus where it was, for
        // example in the search field.
        button->setFocusPolicy(Qt::NoFocus);
    }

    HelpText.Place(189, 38, 450, 575);
    HelpText.SetBorder(true);
    HelpText.SetScrollBars(false, true);
    HelpText.SetReadOnly(true);
    HelpText.SetTextFont(QStringLiteral("Times"), 14);
    HelpText.SetTextColor(Qt::black);
    HelpText.SetText(QString::fromUtf8(kReference));

    // The position is a fixed number, not derived from the text. Changing the font, or the text
    // above the run of empty lines, moves that gap, and these numbers then have to be adjusted by
    // hand.
    platform::Controls::Place(&Canvas1, 295, 367, 269, 223);

    Line1.SetPoints(0, 38, 510, 38);
    Line2.SetPoints(178, 211, 178, 191);
    Line3.SetPoints(180, 211, 180, 191);

    Rectangle1.Place(189, 611, 435, 13);
    Rectangle1.TopLeftColor = Qt::white;
    Rectangle1.BottomRightColor = kStrip;
    Rectangle2.Place(189, 613, 1, 13);
    Rectangle2.TopLeftColor = kStrip;
    Rectangle2.BottomRightColor = kStrip;

    using A = platform::Anchors;
    // The field ends at 104 + 425 = 529 and the button starts at 541. The field is tied to both
    // sides and the button to the right alone, so the field takes up a change of width and the gap
    // of 12 stays.
    mAnchors.Keep(&SearchButton, A::Right);
    mAnchors.Keep(&EditField1, A::Left | A::Right);
    mAnchors.Keep(&IndexListBox, A::Top | A::Bottom);
    mAnchors.Keep(&HelpText, A::AllEdges);
    mAnchors.Keep(&Rectangle1, A::Left | A::Right | A::Bottom);
    mAnchors.Keep(&Rectangle2, A::Left | A::Bottom);

    // The search field takes the typing when the window opens.
    EditField1.SetFocus();

    // These come after the placements because they build on them: SearchButton_Open reads the
    // height that Place has set.
    SearchButton_Open();
    IndexListBox_Open();
    Canvas1_Open();
}

ReferenceHelpWindow& ReferenceHelpWindow::Instance()
{
    static QPointer<ReferenceHelpWindow> current;
    // With WA_DeleteOnClose, closing only schedules the deletion, so for a while the pointer is
    // still set although the window is finished. mClosed covers that time: a call then gets a new
    // window, not one about to be deleted. After the deletion the QPointer reads as null by
    // itself.
    if (!current || current->mClosed) current = new ReferenceHelpWindow;
    return *current;
}

void ReferenceHelpWindow::Show() { platform::Windows::BringToFront(this); }

void ReferenceHelpWindow::closeEvent(QCloseEvent* e)
{
    mClosed = true;
    e->accept();
}

void ReferenceHelpWindow::SearchButton_Open()
{
    // On Windows the button goes from 20 to 22. The step is relative, so a second call would make
    // it 24; the constructor calls this once.
    if (platform::TargetWin32) SearchButton.SetHeight(SearchButton.Height() + 2);
}

void ReferenceHelpWindow::IndexListBox_Open()
{
    for (const IndexRow& row : kIndex) {
        const QString text = QString::fromUtf8(row.text);
        if (row.folder) IndexListBox.AddFolder(text);
        else IndexListBox.AddRow(text);
    }
}

void ReferenceHelpWindow::IndexListBox_Change() {}

void ReferenceHelpWindow::Canvas1_Open()
{
    // The image is assigned first so that the redraw has it to draw.
    Canvas1.CachedImage = platform::Picture::Project(QStringLiteral("ZBStickyHelp"));
    Canvas1.ReDraw();
}
