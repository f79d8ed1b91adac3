/*
 * Shows a long read-only text in the user's language, in a window that can be resized. The
 * constructor loads the English text into the visible field and the French and German ones into
 * two hidden fields that act as stores. On the first show event, ZembroltEditField_Open copies a
 * store's text over the English if the language asks for it, and only then does Event_Open reveal
 * the field and centre the window. mOpened limits these steps to the first showing of each window
 * object.
 */
#include "help/ReadMeWindow.h"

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
    "Eleven channels keep your messages apart, the way folders keep papers: one for work, "
    "one for home, one for the ideas that come to you on the way. Every message keeps the "
    "date and time it was recorded, and you may give it a title of its own. The Message "
    "Manager lists the messages of a channel, plays them, moves them to another channel and "
    "exports them. Voice reminders play a message again at the time you choose, and a timed "
    "recording starts by itself while you are away from the computer.\r"
    "\r"
    "The recorder answers the keyboard as well as the mouse: Return starts and stops a "
    "recording, the space bar plays and stops the current message, the arrow keys go to the "
    "previous or next message, and Delete moves the current message to the Trash. Hold the "
    "Control key while you click a button for more: Control-click Forward goes to the last "
    "message of the channel, Control-click the channel button goes back one channel. Zembrolt "
    "Help in the Help menu lists every button and key.\r"
    "\r"
    "Installation Instructions\r"
    "Macintosh: drag the Zembrolt application into your Applications folder. The first time "
    "it starts, Zembrolt makes a folder for its recordings in your Documents folder: Zembrolt "
    "Recordings, inside the Zembrolt folder.\r"
    "Windows: open the Zembrolt installer and follow its steps. The installer puts Zembrolt "
    "in the Start menu; your recordings are kept in the Zembrolt folder of My Documents.\r"
    "\r"
    "Updates\r"
    "Choose Check for Updates in the Help menu, or visit www.zembrolt.example. Zembrolt "
    "tells you when a newer version is available and where to get it; it never downloads "
    "or installs anything by itself. Updates within version 2 are free.\r"
    "\r"
    "System Requirements\r"
    "Macintosh: Mac OS X 10.2 or later. The QuickTime error -9405 can occur when the sound "
    "channel is set up while another program holds the audio channel, or when QuickTime is "
    "not completely installed.\r"
    "Windows: Windows 98, Me, 2000 or XP.\r"
    "A microphone. Most notebook computers have a suitable one built in. For desktop "
    "computers a small headset microphone gives the clearest voice messages.\r"
    "\r"
    "Sound Input\r"
    "Macintosh: choose the microphone and its input volume in the Sound pane of System "
    "Preferences.\r"
    "Windows: Zembrolt's Sound Preferences open the system's sound control panel, where "
    "you choose the microphone and its volume.\r"
    "Choose Display Input Volume in the Messages menu to turn on the input level meter and "
    "see how loud you are while you speak. If the meter does not move, the microphone is not chosen as the sound input or "
    "its volume is turned all the way down.\r"
    "\r"
    "Sound Compression\r"
    "Choose the QuickTime compression in Zembrolt's Sound Preferences. We recommend IMA "
    "4:1, 44 kHz, 16 bit, mono. For smaller e-mail messages choose a 9:1 speech codec. "
    "Uncompressed stereo sound fills a disk quickly: a minute takes about ten megabytes, "
    "while a minute of IMA 4:1 mono takes a little over one. The compression you choose is "
    "used for every new recording; messages you have already recorded keep theirs.\r"
    "\r"
    "Contact Information\r"
    "Web: www.zembrolt.example\r"
    "Support: support@zembrolt.example\r"
    "Contact: hello@zembrolt.example\r"
    "When you write to us, please tell us the version of Zembrolt (see About Zembrolt) and "
    "of your system, and what you did before the problem appeared.\r"
    "Suggestions welcome!\r"
    "\r"
    "------------------------------------------------------------\r"
    "REDISTRIBUTION NOT PERMITTED\r"
    "This software may not be copied, sold or given away except as its licence allows. "
    "You may make one backup copy for your own use.\r"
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

// Shorter than the English text: it has no sections on sound input, compression or contacts.
// Nothing links the three texts, so a fact they share, such as the number of channels or the
// supported systems, has to be changed in each by hand. The accented letters take more than one
// byte in UTF-8, which is why setUpStore decodes the text with fromUtf8.
const char* const kFrench =
    "Zembrolt\r"
    "Version 2\r"
    "© 2003-2024 Velmor Sound Works. Tous droits réservés.\r"
    "\r"
    "Bienvenue dans Zembrolt !\r"
    "Zembrolt enregistre et classe vos notes et messages vocaux. Dites un rappel, une note "
    "ou un message d'accueil, donnez-lui un titre et retrouvez-le plus tard dans son canal. "
    "Envoyez un message par courrier électronique sonore ou faites-en un pense-bête sonore "
    "qui reste sur votre bureau jusqu'à ce que vous en ayez besoin.\r"
    "\r"
    "Onze canaux séparent vos messages comme des dossiers séparent vos papiers : un pour le "
    "travail, un pour la maison, un pour les idées qui vous viennent en chemin. Chaque "
    "message garde la date et l'heure de son enregistrement, et vous pouvez lui donner un "
    "titre. Le gestionnaire de messages affiche les messages d'un canal, les lit, les "
    "déplace vers un autre canal et les exporte. Les rappels vocaux font entendre un message "
    "à l'heure choisie, et un enregistrement programmé démarre tout seul pendant votre "
    "absence.\r"
    "\r"
    "L'enregistreur obéit au clavier comme à la souris : Retour lance et arrête un "
    "enregistrement, la barre d'espace lit et arrête le message courant, les flèches passent "
    "au message précédent ou suivant et Supprimer met le message courant à la Corbeille. "
    "L'Aide de Zembrolt, dans le menu Aide, présente chaque bouton et chaque touche.\r"
    "\r"
    "Installation\r"
    "Macintosh : faites glisser l'application Zembrolt dans le dossier Applications. Au "
    "premier démarrage, Zembrolt crée un dossier pour ses enregistrements dans votre dossier "
    "Documents : Zembrolt Recordings, dans le dossier Zembrolt.\r"
    "Windows : ouvrez le programme d'installation et suivez ses étapes. Zembrolt figure "
    "ensuite dans le menu Démarrer.\r"
    "\r"
    "Mises à jour\r"
    "Choisissez Rechercher les mises à jour dans le menu Aide, ou rendez-vous sur "
    "www.zembrolt.example. Zembrolt vous indique si une version plus récente existe et où "
    "l'obtenir ; il ne télécharge et n'installe rien de lui-même.\r"
    "\r"
    "Configuration requise\r"
    "Macintosh : Mac OS X 10.2 ou ultérieur. Les utilisateurs de Jaguar ont besoin de "
    "QuickTime 6.0.2.\r"
    "Windows : Windows 98, Me, 2000 ou XP.\r"
    "Un microphone. La plupart des ordinateurs portables en ont un intégré qui convient. "
    "Pour un ordinateur de bureau, un petit micro-casque donne les messages les plus "
    "clairs.\r"
    "\r"
    "------------------------------------------------------------\r"
    "REDISTRIBUTION NON AUTORISÉE\r"
    "Ce logiciel ne peut être copié, vendu ni donné hors des termes de sa licence.\r"
    "\r"
    "Clause de limitation des garanties\r"
    "Le logiciel est fourni tel quel, sans garantie d'aucune sorte, expresse ou implicite, "
    "notamment d'adéquation à un usage particulier. Vous l'utilisez à vos risques.\r"
    "\r"
    "Limite de responsabilité\r"
    "Velmor Sound Works ne saurait être tenu responsable d'aucun dommage résultant de "
    "l'utilisation de ce logiciel ou de l'impossibilité de l'utiliser, même s'il a été "
    "averti de leur possibilité.\r"
    "\r"
    "Mars 2024\r"
    "© 2003-2024 Velmor Sound Works. Tous droits réservés.";

// Covers the same sections as the French text. The German quotation marks are ordinary characters
// to the compiler and need no escape, whereas a straight double quote would end the literal. The
// last literal has no \r, so the text ends without an empty line, as the other two do.
const char* const kGerman =
    "Zembrolt\r"
    "Version 2\r"
    "© 2003-2024 Velmor Sound Works. Alle Rechte vorbehalten.\r"
    "\r"
    "Willkommen bei Zembrolt!\r"
    "Zembrolt nimmt Ihre Sprachnotizen und Nachrichten auf und verwaltet sie. Sprechen Sie "
    "eine Erinnerung, eine Notiz oder einen Gruß, geben Sie ihr einen Titel und finden Sie "
    "sie später in ihrem Kanal wieder. Versenden Sie eine Nachricht als Audio-E-Mail oder "
    "machen Sie daraus einen „Audio-Zettel“, der auf Ihrem Schreibtisch bleibt, bis Sie ihn "
    "brauchen.\r"
    "\r"
    "Elf Kanäle halten Ihre Nachrichten auseinander wie Ordner Ihre Papiere: einer für die "
    "Arbeit, einer für zu Hause, einer für die Einfälle unterwegs. Jede Nachricht behält "
    "Datum und Uhrzeit ihrer Aufnahme, und Sie können ihr einen eigenen Titel geben. Die "
    "Nachrichtenverwaltung zeigt die Nachrichten eines Kanals, spielt sie ab, verschiebt "
    "sie in einen anderen Kanal und exportiert sie. Sprach-Erinnerungen spielen eine "
    "Nachricht zur gewählten Zeit, und eine zeitgesteuerte Aufnahme beginnt von selbst, "
    "während Sie nicht am Rechner sind.\r"
    "\r"
    "Der Rekorder gehorcht der Tastatur wie der Maus: Zeilenschalter beginnt und beendet "
    "eine Aufnahme, die Leertaste spielt die aktuelle Nachricht ab und hält sie an, die "
    "Pfeiltasten gehen zur vorigen oder nächsten Nachricht, und Entfernen legt die aktuelle "
    "Nachricht in den Papierkorb. Die „Zembrolt-Hilfe“ im Menü „Hilfe“ zeigt jede Taste "
    "und jeden Knopf.\r"
    "\r"
    "Installation\r"
    "Macintosh: Ziehen Sie das Programm Zembrolt in den Ordner „Programme“. Beim ersten "
    "Start legt Zembrolt einen Ordner für seine Aufnahmen in Ihrem Ordner „Dokumente“ an: "
    "„Zembrolt Recordings“ im Ordner „Zembrolt“.\r"
    "Windows: Öffnen Sie das Installationsprogramm und folgen Sie seinen Schritten. Danach "
    "finden Sie Zembrolt im Startmenü.\r"
    "\r"
    "Aktualisierungen\r"
    "Wählen Sie „Nach Updates suchen“ im Menü „Hilfe“ oder besuchen Sie "
    "www.zembrolt.example. Zembrolt sagt Ihnen, ob es eine neuere Version gibt und wo Sie "
    "sie bekommen; es lädt und installiert nichts von selbst.\r"
    "\r"
    "Systemvoraussetzungen\r"
    "Macintosh: Mac OS X 10.2 oder neuer. Benutzer von Jaguar benötigen QuickTime 6.0.2.\r"
    "Windows: Windows 98, Me, 2000 oder XP.\r"
    "Ein Mikrofon. Die meisten Notebooks haben ein geeignetes eingebaut. Am Schreibtisch "
    "gibt ein kleines Headset die klarsten Sprachnachrichten.\r"
    "\r"
    "------------------------------------------------------------\r"
    "VERBREITUNG VERBOTEN\r"
    "Diese Software darf nur gemäß ihrer Lizenz kopiert, verkauft oder weitergegeben "
    "werden.\r"
    "\r"
    "Garantie-Haftungsausschluss\r"
    "Die Software wird ohne jede ausdrückliche oder stillschweigende Gewährleistung "
    "geliefert, auch nicht für die Eignung zu einem bestimmten Zweck. Die Nutzung erfolgt "
    "auf eigene Gefahr.\r"
    "\r"
    "Einschränkung der Haftbarkeit\r"
    "Velmor Sound Works haftet nicht für Schäden, die aus der Nutzung oder der "
    "Unmöglichkeit der Nutzung dieser Software entstehen, auch wenn auf ihre Möglichkeit "
    "hingewiesen wurde.\r"
    "\r"
    "März 2024\r"
    "© 2003-2024 Velmor Sound Works. Alle Rechte vorbehalten.";

// Prepares a field that only holds a translation until ZembroltEditField_Open reads it back with
// Text(). The text must be UTF-8 and end with a zero byte.
void setUpStore(platform::EditField& field, int top, const char* text)
{
    // With tops of 568 and 690 and a height of 100, the stores lie below the window's starting
    // height of 540 and do not overlap each other: the first ends at 668.
    field.Place(0, top, 600, 100);
    field.SetBorder(false);
    field.SetScrollBars(false, true);
    field.SetTextFont(QStringLiteral("Arial"), 10);
    // Decoding as Latin-1 instead would turn each accented letter into two wrong characters.
    field.SetText(QString::fromUtf8(text));
    // Position alone would not hide a store, because the user can make the window taller than 568;
    // this keeps it out of sight at any size.
    field.SetVisible(false);
}

}  // namespace

// All three fields are members with the window as their Qt parent. They are destroyed before the
// QWidget base, so the base finds none of them left to delete.
ReadMeWindow::ReadMeWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint),
      ZembroltEditField(this, platform::EditField::Kind::MultiLine),
      frenchEditField(this, platform::EditField::Kind::MultiLine),
      germanEditField(this, platform::EditField::Kind::MultiLine)
{
    // Closing destroys the window along with mOpened, so a window made later goes through the
    // opening steps again and picks the text for the language set at that time.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Read Me"));
    // A starting size only, unlike the fixed sizes of the other help windows; the anchors below
    // rely on the window being free to change.
    resize(600, 540);
    setAutoFillBackground(true);
    // A changed copy of the window's palette: only the Window role turns white, and the other
    // colours stay as they were.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // Exactly the window's starting size, so there is no margin on any side. Kept to all four
    // edges, the field goes on filling the window as it is resized. If the starting size changes,
    // change both places.
    ZembroltEditField.Place(0, 0, 600, 540);
    // The shown field keeps to all four edges.
    mAnchors.Keep(&ZembroltEditField, platform::Anchors::AllEdges);
    ZembroltEditField.SetBorder(true);
    ZembroltEditField.SetScrollBars(false, true);
    // Stops typing only; the program can still replace the text, as ZembroltEditField_Open does.
    ZembroltEditField.SetReadOnly(true);
    ZembroltEditField.SetTextFont(QStringLiteral("Arial"), 12);
    // English goes in first and so is the fallback: a language without a store needs no branch of
    // its own.
    ZembroltEditField.SetText(QString::fromUtf8(kEnglish));
    // Stays hidden until Event_Open, so the reader never sees the English text give way to a
    // translation.
    ZembroltEditField.SetVisible(false);
    // Both stores are filled during construction, before a show event can come and ask for their
    // text.
    setUpStore(frenchEditField, 568, kFrench);
    setUpStore(germanEditField, 690, kGerman);
}

void ReadMeWindow::Show() { platform::Windows::BringToFront(this); }

void ReadMeWindow::ShowWindow() { platform::Implicit<ReadMeWindow>().Show(); }

// Qt calls this each time the window is shown, which includes its return from being minimised, and
// not just when it opens.
void ReadMeWindow::showEvent(QShowEvent*)
{
    // Without this test, restoring a minimised window would centre it again and lose the place the
    // user had given it. It would also set the text anew and with it the reading position.
    if (mOpened) return;
    mOpened = true;
    // The text is chosen before Event_Open makes the field visible; swapped round, the English
    // text would be uncovered first.
    ZembroltEditField_Open();
    Event_Open();
}


void ReadMeWindow::ZembroltEditField_Open()
{
    // Only the text is taken: the shown field keeps its own font and settings.
    const QString language = LocalizationModule::ksLanguage();
    // The comparison is exact and case-sensitive: "french" brings the French text, while "French",
    // an empty string or any other language leaves the English one in place.
    if (language == QLatin1String("french"))
        ZembroltEditField.SetText(frenchEditField.Text());
    else if (language == QLatin1String("german"))
        ZembroltEditField.SetText(germanEditField.Text());
}

void ReadMeWindow::Event_Open()
{
    // Undoes the hiding done in the constructor. This is the one place that reveals the field, so
    // a path that skipped it would leave an empty white window.
    ZembroltEditField.SetVisible(true);
    // Done at the first showing and not in the constructor, so it works from the size the window
    // has when it opens.
    platform::Windows::CentreOnMainScreen(this);
}
