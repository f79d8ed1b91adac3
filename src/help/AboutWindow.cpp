/*
 * Builds an application-modal window of fixed size with three tab pages, fills it with version,
 * icon, contact links and credits, and hands a pressed link to the system's default application.
 * The product's addresses come from GlobalModule, so its start-up defaults must be set before the
 * window is built. Two links are text controls watched through the window's event filter, while
 * the third is a canvas that paints itself and has its own mouse handlers; all three end in the
 * same opening helper. One window is shared between callers, and once closed it is replaced by a
 * new one at the next request.
 */
#include "help/AboutWindow.h"

#include "core/App.h"
#include "core/GlobalModule.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/Shell.h"
#include "platform/Windows.h"
#include "texts/LocalizationModule.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPointer>

namespace {

const QString CR = QStringLiteral("\r");
// The mobile import's version, as its log records it.
const QString SyncVersion = QStringLiteral("1.3.2.93");

void place(QWidget& w, int left, int top, int width, int height) { platform::Controls::Place(&w, left, top, width, height); }

void openLink(const QString& address) { platform::Shell::OpenInDefaultApplication(address); }

}  // namespace

// The order of the members in the class matters: TabPanel1 is built first because its pages are
// parents, and GroupBox1 before the four controls it holds. Destruction runs the other way round,
// so children are gone before their parent and no parent deletes a member. Page numbers follow the
// titles given to TabPanel1: 0 is About, 1 Contact, 2 Credits.
AboutWindow::AboutWindow()
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      TabPanel1(this, {LocalizationModule::ksAZWAbout(), LocalizationModule::ksContact(), LocalizationModule::ksCredits()}),
      GroupBox1(TabPanel1.Page(1), LocalizationModule::ksContactUs()),
      ZBWeb(&GroupBox1),
      ContactText(&GroupBox1),
      ZBeMail(&GroupBox1),
      ZBSupportCanvas(&GroupBox1),
      VelmorishText(TabPanel1.Page(1), LocalizationModule::ksVelmorish()),
      VersionText(TabPanel1.Page(0)),
      TitleText(TabPanel1.Page(0)),
      TextEditField(TabPanel1.Page(2), platform::EditField::Kind::MultiLine),
      Canvas1(TabPanel1.Page(0)),
      OKButton(this, LocalizationModule::kbOK()),
      OstranaCanvas(TabPanel1.Page(1)),
      KeynoteText(TabPanel1.Page(0))
{
    // Closing deletes the window, so it has to be created with new, as Instance does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(376, 383);
    setWindowTitle(LocalizationModule::ksAZWAboutZembrolt());

    TabPanel1.Place(11, 13, 354, 324);
    TabPanel1.SetTextFont(QStringLiteral("System"), 11, true);
    GroupBox1.Place(40, 72, 282, 142);
    GroupBox1.SetTextFont(QStringLiteral("Arial"), 12, true);
    // The numbers of nested controls are on the window's scale, not the group box's: the right
    // edge here is 142 + 173 = 315, inside the box's 40 + 282 = 322 but beyond its width of 282.
    ZBWeb.Place(142, 110, 173, 20);
    ZBWeb.SetTextFont(QStringLiteral("Arial"), 12);
    ZBWeb.SetTextColor(QColor(0, 0, 255));
    ZBWeb.SetMultiline(true);
    ContactText.Place(50, 111, 77, 83);
    ContactText.SetTextFont(QStringLiteral("Arial"), 12, true);
    ContactText.SetAlignment(platform::StaticText::Align::Right);
    ContactText.SetMultiline(true);
    ZBeMail.Place(142, 140, 174, 20);
    ZBeMail.SetTextFont(QStringLiteral("Arial"), 12);
    ZBeMail.SetTextColor(QColor(0, 0, 255));
    place(ZBSupportCanvas, 142, 172, 173, 22);
    VelmorishText.Place(48, 237, 274, 21);
    VelmorishText.SetTextFont(QStringLiteral("Arial"), 11, true, true);
    VelmorishText.SetAlignment(platform::StaticText::Align::Center);
    VelmorishText.SetMultiline(true);
    VersionText.Place(40, 209, 290, 14);
    VersionText.SetTextFont(QStringLiteral("Arial"), 10);
    VersionText.SetAlignment(platform::StaticText::Align::Center);
    TitleText.Place(91, 179, 188, 30);
    TitleText.SetTextFont(QStringLiteral("Arial"), 28);
    TitleText.SetAlignment(platform::StaticText::Align::Center);
    TextEditField.Place(30, 76, 320, 238);
    TextEditField.SetTextFont(QStringLiteral("Arial"), 12);
    TextEditField.SetReadOnly(true);
    TextEditField.SetBorder(true);
    TextEditField.SetScrollBars(false, true);
    place(Canvas1, 121, 46, 128, 128);
    OKButton.Place(149, 350, 72, 20);
    OKButton.SetDefault(true);
    OKButton.Action = [this] { close(); };
    place(OstranaCanvas, 125, 259, 120, 57);
    // Kept hidden until its picture is set further down, where it is shown again.
    OstranaCanvas.hide();
    KeynoteText.Place(12, 249, 346, 87);
    KeynoteText.SetTextFont(QStringLiteral("Arial"), 11);
    KeynoteText.SetAlignment(platform::StaticText::Align::Center);
    KeynoteText.SetMultiline(true);

    // The Open handlers.
    VersionText.SetText(VersionLine(App::LongVersion()));
    TitleText.SetText(QStringLiteral("Zembrolt"));
    {
        const platform::Picture icon = platform::Picture::Project(QStringLiteral("NewIconPict"));
        // Without the icon picture the canvas simply gets no backdrop; without the mask the icon
        // is used unmasked.
        if (!icon.IsNull()) {
            platform::Picture composed(icon.Width(), icon.Height());
            composed.NewGraphics().DrawPicture(icon, 0, 0);
            const platform::Picture mask = platform::Picture::Project(QStringLiteral("NewIconMask"));
            if (!mask.IsNull()) composed.DrawIntoMask(mask);
            Canvas1.SetBackdrop(composed);
        }
    }
    KeynoteText.SetText(KeynoteLines());
    ContactText.SetText(LinkLabels());
    ZBWeb.SetText(GlobalModule::ProductURL);
    ZBeMail.SetText(GlobalModule::ProductContact);
    ZBSupportCanvas.SetHelpTag(GlobalModule::ProductSupport);
    TextEditField.SetText(CreditsText());
    OstranaCanvas.SetBackdrop(platform::Picture::Project(QStringLiteral("OstranaLogonowhite")));
    OstranaCanvas.show();

    // Enter, leave and press events of these two controls now pass through eventFilter before the
    // controls see them.
    for (QWidget* link : {static_cast<QWidget*>(&ZBWeb), static_cast<QWidget*>(&ZBeMail)}) {
        link->setAttribute(Qt::WA_Hover);
        link->installEventFilter(this);
    }
    platform::Canvas::MouseHandlers support;
    support.MouseEnter = [this] {
        ZBSupportCanvas.setCursor(Qt::PointingHandCursor);
        // Set before the refresh, because the paint handler reads it to decide on the underline.
        mSupportHover = true;
        ZBSupportCanvas.Refresh();
    };
    support.MouseExit = [this] {
        ZBSupportCanvas.unsetCursor();
        mSupportHover = false;
        ZBSupportCanvas.Refresh();
    };
    support.MouseDown = [this](int, int) {
        ZBSupportCanvas_MouseDown();
        return true;
    };
    ZBSupportCanvas.SetMouseHandlers(support);
    ZBSupportCanvas.Paint = [this](platform::Graphics& g) { ZBSupportCanvas_Paint(g); };

    // Centred on the main screen's whole area.
    const QRect screen = platform::Windows::MainScreen();
    // On a screen of 1440 by 900 at the origin this gives 720 - 188 = 532 and 450 - 191.5, cut to
    // 258. Adding the screen's own origin keeps the result right when that is not 0, 0.
    move(screen.x() + int(screen.width() / 2.0 - 376 / 2.0), screen.y() + int(screen.height() / 2.0 - 383 / 2.0));
}

QString AboutWindow::VersionLine(const QString& longVersion)
{
    const qsizetype copy = longVersion.indexOf(QStringLiteral("Copy"));
    return QStringLiteral("Version ") + (copy < 0 ? longVersion : longVersion.left(copy)) + QStringLiteral("  Sync ") +
           SyncVersion;
}

// The empty line between labels spreads them to match the three links beside them, placed at 110,
// 140 and 172; moving a link or changing the label font means checking this spacing.
QString AboutWindow::LinkLabels()
{
    return LocalizationModule::ksWeb() + QStringLiteral(":") + CR + CR + LocalizationModule::ksEmail() +
           QStringLiteral(":") + CR + CR + LocalizationModule::ksSupport() + QStringLiteral(":");
}

QString AboutWindow::KeynoteLines()
{
    return LocalizationModule::ksAZWKeyNoteLine1() + CR + LocalizationModule::KSAZWKeyNoteLine2() + CR +
           LocalizationModule::ksAZWKeyNoteLine3() + CR + LocalizationModule::ksAZWKeyNoteLine4() + CR + CR +
           LocalizationModule::ksAZWKeyNoteCopyRight();
}

// Only the headings are localized; the names are fixed text. Four breaks in a row leave three
// empty lines.
QString AboutWindow::CreditsText()
{
    const QString indent = QStringLiteral("     ");
    return LocalizationModule::ksAZWCopyright() + CR.repeated(4) + LocalizationModule::ksAZWSoftwareDesign() + CR + CR +
           indent + QStringLiteral("Ilse Marchetti") + CR + CR + LocalizationModule::ksAZWPluginDevelopment() + CR + CR +
           indent + QStringLiteral("Tomasz Vidal") + CR + indent + QStringLiteral("Oona Brandt") + CR + CR +
           LocalizationModule::ksAZWGraphicsDesign() + CR + CR + indent + QStringLiteral("Rafa Okonkwo") + CR + indent +
           QStringLiteral("Lena Szabo") + CR + indent + QStringLiteral("Piet Halvorsen") + CR + indent +
           QStringLiteral("Mira Castellanos") + CR + indent + QStringLiteral("Jun Albrecht") + CR.repeated(3);
}

// Changes a copy of the current font, so family and size stay as the constructor set them.
void AboutWindow::LinkEnter(platform::StaticText& link)
{
    link.setCursor(Qt::PointingHandCursor);
    QFont f = link.font();
    f.setUnderline(true);
    link.setFont(f);
}

void AboutWindow::LinkExit(platform::StaticText& link)
{
    link.unsetCursor();
    QFont f = link.font();
    f.setUnderline(false);
    link.setFont(f);
}

// ProductURL is stored without a scheme, so one is put in front here; ProductSupport already
// carries its own and is opened as it is.
void AboutWindow::ZBWeb_MouseDown() { openLink(QStringLiteral("http://") + GlobalModule::ProductURL); }

void AboutWindow::ZBeMail_MouseDown() { openLink(QStringLiteral("mailto:") + GlobalModule::ProductContact); }

void AboutWindow::ZBSupportCanvas_MouseDown() { openLink(GlobalModule::ProductSupport); }

// Blue, underlined while the pointer is over it, cut with an ellipsis to its one line.
void AboutWindow::ZBSupportCanvas_Paint(platform::Graphics& g)
{
    g.ForeColor = QColor(0, 0, 255);
    g.TextFont = QStringLiteral("Arial");
    g.TextSize = 12;
    g.Underline = mSupportHover;
    // The width given is the canvas's less the left inset of 2, so 173 leaves 171 for the text.
    g.DrawString(GlobalModule::ProductSupport, 2, 12, ZBSupportCanvas.width() - 2, true);
}

// Handles the two text links only; anything else goes straight to the base class. Enter and leave
// restyle the link and still travel on to it, whereas a press ends here.
bool AboutWindow::eventFilter(QObject* watched, QEvent* e)
{
    auto* link = watched == &ZBWeb ? &ZBWeb : watched == &ZBeMail ? &ZBeMail : nullptr;
    if (!link) return QWidget::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::Enter: LinkEnter(*link); break;
    case QEvent::Leave: LinkExit(*link); break;
    case QEvent::MouseButtonPress:
        // Opened on the press, not on the release.
        if (link == &ZBWeb) ZBWeb_MouseDown();
        else ZBeMail_MouseDown();
        return true;
    default: break;
    }
    return QWidget::eventFilter(watched, e);
}

AboutWindow& AboutWindow::Instance()
{
    static QPointer<AboutWindow> current;
    // Qt deletes a closed window only later, when the event loop gets to it, so the pointer can
    // still be set for a while after closing. Testing mClosed as well keeps a caller from getting
    // a window about to vanish; after the deletion the QPointer is null by itself.
    if (!current || current->mClosed) current = new AboutWindow;
    return *current;
}

void AboutWindow::ShowWindow() { platform::Windows::BringToFront(&Instance()); }

void AboutWindow::closeEvent(QCloseEvent* e)
{
    // Never set back, so a closed window is not handed out again by Instance.
    mClosed = true;
    e->accept();
}
