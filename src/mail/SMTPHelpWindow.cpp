/*
 * Shows a fixed help text on outgoing mail settings in the user's language, with a button that
 * opens SMTPLookupWindow. The constructor puts the English text into the visible label and the two
 * translations into hidden edit fields. The first showEvent then runs StaticText1_Open, which
 * copies a translation over the English text if the language calls for one, and Event_Open, which
 * centres the window. The fields must therefore be filled before the window is first shown.
 */
#include "mail/SMTPHelpWindow.h"

#include "mail/SMTPLookupWindow.h"
#include "platform/Windows.h"
#include "texts/LocalizationModule.h"

namespace {

const QString kArial = QStringLiteral("Arial");

// The text for every language other than French and German. Here and in the translations \r ends a
// line and \r\r leaves a blank one. The bytes must be UTF-8, because QString::fromUtf8 decodes
// them.
const char* const kEnglish =
    "To send email directly from Zembrolt, using Zembrolt as your email client, you must define (1) your email "
    "address and (2) your Internet service provider's outgoing mail server address, also called the SMTP server "
    "address.\r\r"
    "For example, a customer of the provider Example Net would enter:\r"
    "    Email Address: yourname@example.net\r"
    "    SMTP Server: smtp.example.net\r\r"
    "Some providers require advanced outgoing mail (SMTP) settings: an SMTP port number other than the default, "
    "or server authentication with either your email account's user name and password or a separate SMTP user "
    "name and password.\r\r"
    "For example, AOL uses a special port and requires authentication with your email account's user name and "
    "password:\r"
    "    Email Address: yourname@aol.example\r"
    "    SMTP Server: smtp.aol.example\r"
    "    SMTP Port: 587\r"
    "    Use Authentication: True\r"
    "    User Name: yourname\r"
    "    Password: your email password\r\r"
    "If you are unsure which SMTP settings to use, check the account setup of your email program.\r\r"
    "The button below lets Zembrolt try to determine your SMTP address information.";

const char* const kFrench =
    "Pour envoyer un courrier électronique directement depuis Zembrolt, en utilisant Zembrolt comme client de "
    "messagerie, vous devez définir (1) votre adresse électronique et (2) l'adresse du serveur de courrier "
    "sortant de votre fournisseur d'accès à Internet, aussi appelée adresse du serveur SMTP.\r\r"
    "Par exemple, un client du fournisseur Example Net saisirait :\r"
    "    Adresse électronique : votrenom@example.net\r"
    "    Serveur SMTP : smtp.example.net\r\r"
    "Certains fournisseurs exigent des réglages avancés du courrier sortant (SMTP) : un numéro de port SMTP "
    "différent de celui par défaut, ou une authentification auprès du serveur avec le nom d'utilisateur et le "
    "mot de passe de votre compte de messagerie ou avec un nom d'utilisateur et un mot de passe SMTP distincts.\r\r"
    "Par exemple, AOL utilise un port particulier et exige une authentification avec le nom d'utilisateur et le "
    "mot de passe de votre compte de messagerie :\r"
    "    Adresse électronique : votrenom@aol.example\r"
    "    Serveur SMTP : smtp.aol.example\r"
    "    Port SMTP : 587\r"
    "    Utiliser l'authentification : Vrai\r"
    "    Nom d'utilisateur : votrenom\r"
    "    Mot de passe : votre mot de passe de messagerie\r\r"
    "Si vous ne savez pas quels réglages SMTP utiliser, consultez la configuration du compte de votre logiciel "
    "de messagerie.\r\r"
    "Le bouton ci-dessous permet à Zembrolt d'essayer de déterminer les informations de votre serveur SMTP.";

const char* const kGerman =
    "Um E-Mails direkt aus Zembrolt zu senden, mit Zembrolt als E-Mail-Programm, müssen Sie (1) Ihre "
    "E-Mail-Adresse und (2) die Adresse des Postausgangsservers Ihres Internetanbieters festlegen, auch "
    "SMTP-Serveradresse genannt.\r\r"
    "Ein Kunde des Anbieters Example Net würde zum Beispiel eingeben:\r"
    "    E-Mail-Adresse: ihrname@example.net\r"
    "    SMTP-Server: smtp.example.net\r\r"
    "Manche Anbieter verlangen erweiterte Einstellungen für den Postausgang (SMTP): eine andere als die "
    "voreingestellte SMTP-Portnummer oder eine Anmeldung am Server, entweder mit Benutzername und Passwort Ihres "
    "E-Mail-Kontos oder mit einem eigenen SMTP-Benutzernamen und -Passwort.\r\r"
    "AOL zum Beispiel verwendet einen besonderen Port und verlangt die Anmeldung mit Benutzername und Passwort "
    "Ihres E-Mail-Kontos:\r"
    "    E-Mail-Adresse: ihrname@aol.example\r"
    "    SMTP-Server: smtp.aol.example\r"
    "    SMTP-Port: 587\r"
    "    Authentifizierung verwenden: True\r"
    "    Benutzername: ihrname\r"
    "    Passwort: Ihr E-Mail-Passwort\r\r"
    "Wenn Sie nicht sicher sind, welche SMTP-Einstellungen Sie verwenden sollen, sehen Sie in der "
    "Kontoeinrichtung Ihres E-Mail-Programms nach.\r\r"
    "Mit der Schaltfläche unten versucht Zembrolt, Ihre SMTP-Adressinformationen zu ermitteln.";

// Makes an edit field a hidden store for one translation, from which StaticText1_Open reads it
// back. The fields also lie below the window's height of 572: the French one runs from 594 to 672,
// the German one from 690 to 768, so they neither show nor overlap.
void setUpStore(platform::EditField& field, int top, const char* text)
{
    field.Place(23, top, 473, 78);
    field.SetBorder(false);
    field.SetScrollBars(true);
    field.SetTextFont(kArial, 10);
    field.SetText(QString::fromUtf8(text));
    field.SetVisible(false);
}

}  // namespace

// CustomizeWindowHint drops the default title bar buttons, and the further hints bring back the
// title, close and minimise. There is no maximise button, which suits the fixed size.
SMTPHelpWindow::SMTPHelpWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint),
      StaticText1(this, QString::fromUtf8(kEnglish)),
      SMTPLookup(this, LocalizationModule::ksPWFindSMTP()),
      frenchEditField(this, platform::EditField::Kind::MultiLine),
      germanEditField(this, platform::EditField::Kind::MultiLine)
{
    // Closing deletes the object, so a pointer to this window must not be kept past its close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Outgoing Mail Setup Help"));
    setFixedSize(504, 572);
    setAutoFillBackground(true);
    QPalette white = palette();
    // Only the Window role of the copied palette changes; the other colours stay as the desktop
    // gives them.
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    StaticText1.Place(30, 20, 444, 491);
    StaticText1.SetMultiline(true);
    StaticText1.SetTextFont(kArial, 12);
    StaticText1.SetTextColor(Qt::black);
    SMTPLookup.Place(52, 535, 400, 22);
    SMTPLookup.SetTextFont(kArial, 12);
    SMTPLookup.Action = [this] { SMTPLookup_Action(); };
    setUpStore(frenchEditField, 594, kFrench);
    setUpStore(germanEditField, 690, kGerman);
}

void SMTPHelpWindow::Show() { platform::Windows::BringToFront(this); }

void SMTPHelpWindow::showEvent(QShowEvent*)
{
    // Qt sends a show event on later shows too, for instance after minimising. The flag keeps the
    // text choice and the centring to the first one, so a window the user has moved stays where it
    // is.
    if (mOpened) return;
    mOpened = true;
    StaticText1_Open();
    Event_Open();
}

// Compares the language with two lower-case names. Any other value, an empty one included, matches
// neither and leaves the English text from the constructor.
void SMTPHelpWindow::StaticText1_Open()
{
    const QString language = LocalizationModule::ksLanguage();
    if (language == QLatin1String("french"))
        StaticText1.SetText(frenchEditField.Text());
    else if (language == QLatin1String("german"))
        StaticText1.SetText(germanEditField.Text());
}

void SMTPHelpWindow::Event_Open()
{
    platform::Windows::CentreOnMainScreen(this);
}

// The lookup is an implicit instance of its own, not a child of this window, so this window holds
// no pointer to it.
void SMTPHelpWindow::SMTPLookup_Action() { platform::Implicit<SMTPLookupWindow>().Show(); }
