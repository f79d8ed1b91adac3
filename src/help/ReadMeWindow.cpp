#include "help/ReadMeWindow.h"

#include "help/Centring.h"
#include "platform/Windows.h"
#include "texts/LocalizationModule.h"

namespace {

const char* const kEnglish =
    "Zembrolt\r"
    "Version 2\r"
    "© 2003-2024 Velmor Sound Works. All rights reserved.\r"
    "\r"
    "Welcome to Zembrolt!\r"
    "Zembrolt records and manages your voice notes and messages. Speak a reminder, a memo "
    "or a greeting, give it a title, and find it again later in its channel. Send any "
    "message as audio e-mail, or make it an audio sticky that stays on your desktop until "
    "you need it.\r"
    "\r"
    "Installation Instructions\r"
    "Macintosh: drag the Zembrolt application into your Applications folder.\r"
    "Windows: open the Zembrolt installer and follow its steps.\r"
    "\r"
    "Updates\r"
    "Choose Check for Updates in the Help menu, or visit www.zembrolt.example.\r"
    "\r"
    "System Requirements\r"
    "Macintosh: Mac OS X 10.2 or later. The QuickTime error -9405 can occur when the sound "
    "channel is set up while another program holds the audio channel, or when QuickTime is "
    "not completely installed.\r"
    "Windows: Windows 98, Me, 2000 or XP.\r"
    "A microphone. Most notebook computers have a suitable one built in.\r"
    "\r"
    "Sound Input\r"
    "Macintosh: choose the microphone and its input volume in the Sound pane of System "
    "Preferences.\r"
    "Windows: Zembrolt's Sound Preferences open the system's sound control panel, where "
    "you choose the microphone and its volume.\r"
    "\r"
    "Sound Compression\r"
    "Choose the QuickTime compression in Zembrolt's Sound Preferences. We recommend IMA "
    "4:1, 44 kHz, 16 bit, mono. For smaller e-mail messages choose a 9:1 speech codec.\r"
    "\r"
    "Contact Information\r"
    "Web: www.zembrolt.example\r"
    "Support: support@zembrolt.example\r"
    "Contact: hello@zembrolt.example\r"
    "Suggestions welcome!\r"
    "\r"
    "------------------------------------------------------------\r"
    "REDISTRIBUTION NOT PERMITTED\r"
    "This software may not be copied, sold or given away except as its licence allows.\r"
    "\r"
    "Disclaimer of Warranties\r"
    "The software is provided as is, without warranty of any kind, express or implied, "
    "including fitness for a particular purpose. You use it at your own risk.\r"
    "\r"
    "Limitation of Liability\r"
    "In no event shall Velmor Sound Works be liable for any damages arising from the use of "
    "or the inability to use this software, even if advised of their possibility.\r"
    "\r"
    "March 2024\r"
    "© 2003-2024 Velmor Sound Works. All rights reserved.";

const char* const kFrench =
    "Zembrolt\r"
    "Version 2\r"
    "© 2003-2024 Velmor Sound Works. Tous droits réservés.\r"
    "\r"
    "Bienvenue dans Zembrolt !\r"
    "Zembrolt enregistre et classe vos notes et messages vocaux. Envoyez un message par "
    "courrier électronique sonore ou faites-en un pense-bête sonore sur votre bureau.\r"
    "\r"
    "Installation\r"
    "Macintosh : faites glisser l'application Zembrolt dans le dossier Applications.\r"
    "Windows : ouvrez le programme d'installation et suivez ses étapes.\r"
    "\r"
    "Mises à jour\r"
    "Choisissez Rechercher les mises à jour dans le menu Aide, ou rendez-vous sur "
    "www.zembrolt.example.\r"
    "\r"
    "Configuration requise\r"
    "Macintosh : Mac OS X 10.2 ou ultérieur. Les utilisateurs de Jaguar ont besoin de "
    "QuickTime 6.0.2.\r"
    "Windows : Windows 98, Me, 2000 ou XP.\r"
    "Un microphone. La plupart des ordinateurs portables en ont un intégré qui convient.\r"
    "\r"
    "------------------------------------------------------------\r"
    "REDISTRIBUTION NON AUTORISÉE\r"
    "Ce logiciel ne peut être copié, vendu ni donné hors des termes de sa licence.\r"
    "\r"
    "Clause de limitation des garanties\r"
    "Le logiciel est fourni tel quel, sans garantie d'aucune sorte. Vous l'utilisez à vos "
    "risques.\r"
    "\r"
    "Limite de responsabilité\r"
    "Velmor Sound Works ne saurait être tenu responsable d'aucun dommage résultant de "
    "l'utilisation de ce logiciel.\r"
    "\r"
    "Mars 2024\r"
    "© 2003-2024 Velmor Sound Works. Tous droits réservés.";

const char* const kGerman =
    "Zembrolt\r"
    "Version 2\r"
    "© 2003-2024 Velmor Sound Works. Alle Rechte vorbehalten.\r"
    "\r"
    "Willkommen bei Zembrolt!\r"
    "Zembrolt nimmt Ihre Sprachnotizen und Nachrichten auf und verwaltet sie. Versenden "
    "Sie eine Nachricht als Audio-E-Mail oder machen Sie daraus einen „Audio-Zettel“ auf "
    "Ihrem Schreibtisch.\r"
    "\r"
    "Installation\r"
    "Macintosh: Ziehen Sie das Programm Zembrolt in den Ordner „Programme“.\r"
    "Windows: Öffnen Sie das Installationsprogramm und folgen Sie seinen Schritten.\r"
    "\r"
    "Aktualisierungen\r"
    "Wählen Sie „Nach Updates suchen“ im Menü „Hilfe“ oder besuchen Sie "
    "www.zembrolt.example.\r"
    "\r"
    "Systemvoraussetzungen\r"
    "Macintosh: Mac OS X 10.2 oder neuer. Benutzer von Jaguar benötigen QuickTime 6.0.2.\r"
    "Windows: Windows 98, Me, 2000 oder XP.\r"
    "Ein Mikrofon. Die meisten Notebooks haben ein geeignetes eingebaut.\r"
    "\r"
    "------------------------------------------------------------\r"
    "VERBREITUNG VERBOTEN\r"
    "Diese Software darf nur gemäß ihrer Lizenz kopiert, verkauft oder weitergegeben "
    "werden.\r"
    "\r"
    "Garantie-Haftungsausschluss\r"
    "Die Software wird ohne jede Gewährleistung geliefert. Die Nutzung erfolgt auf eigene "
    "Gefahr.\r"
    "\r"
    "Einschränkung der Haftbarkeit\r"
    "Velmor Sound Works haftet nicht für Schäden, die aus der Nutzung dieser Software "
    "entstehen.\r"
    "\r"
    "März 2024\r"
    "© 2003-2024 Velmor Sound Works. Alle Rechte vorbehalten.";

void setUpStore(platform::EditField& field, int top, const char* text)
{
    field.Place(0, top, 600, 100);
    field.SetBorder(false);
    field.SetScrollBars(false, true);
    field.SetTextFont(QStringLiteral("Arial"), 10);
    field.SetText(QString::fromUtf8(text));
    field.SetVisible(false);
}

}  // namespace

ReadMeWindow::ReadMeWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint),
      ZembroltEditField(this, platform::EditField::Kind::MultiLine),
      frenchEditField(this, platform::EditField::Kind::MultiLine),
      germanEditField(this, platform::EditField::Kind::MultiLine)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Read Me"));
    resize(600, 540);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    ZembroltEditField.Place(0, 0, 600, 540);
    ZembroltEditField.SetBorder(true);
    ZembroltEditField.SetScrollBars(false, true);
    ZembroltEditField.SetReadOnly(true);
    ZembroltEditField.SetTextFont(QStringLiteral("Arial"), 12);
    ZembroltEditField.SetText(QString::fromUtf8(kEnglish));
    ZembroltEditField.SetVisible(false);
    setUpStore(frenchEditField, 568, kFrench);
    setUpStore(germanEditField, 690, kGerman);
}

void ReadMeWindow::Show() { platform::Windows::BringToFront(this); }

void ReadMeWindow::ShowWindow() { platform::Implicit<ReadMeWindow>().Show(); }

void ReadMeWindow::showEvent(QShowEvent*)
{
    if (mOpened) return;
    mOpened = true;
    ZembroltEditField_Open();
    Event_Open();
}

void ReadMeWindow::resizeEvent(QResizeEvent*)
{
    // The shown field keeps to all four edges.
    ZembroltEditField.Place(0, 0, width(), height());
}

void ReadMeWindow::ZembroltEditField_Open()
{
    // Only the text is taken: the shown field keeps its own font and settings.
    const QString language = LocalizationModule::ksLanguage();
    if (language == QLatin1String("french"))
        ZembroltEditField.SetText(frenchEditField.Text());
    else if (language == QLatin1String("german"))
        ZembroltEditField.SetText(germanEditField.Text());
}

void ReadMeWindow::Event_Open()
{
    ZembroltEditField.SetVisible(true);
    Help::CentreOnMainScreen(*this);
}
