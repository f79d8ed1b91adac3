/*
 * Composes a mail with the active recording attached and sends it over SMTP. SendMailButton drives
 * it, and its caption is the window's state: Send runs checksPass, waits for the stored password
 * and goes on in SendviaSMTPSocket, after which the button reads Cancel. The socket's callbacks
 * then move the form on, to finishedForm with OK after success or to failedForm with Back after a
 * refusal; composingAgain returns it to Send. mRefused, ConnectionEstablished and CancelSend carry
 * the state of one send between the callbacks and are reset before the next one starts.
 */
#include "mail/ZBMailWindow.h"

#include "core/GlobalModule.h"
#include "platform/EmailMessage.h"
#include "platform/Fonts.h"
#include "platform/MessageDialog.h"
#include "platform/Sound.h"
#include "platform/Windows.h"
#include "preferences/PreferencesWindow.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace {

constexpr int kWidth = 484;
// The height the layout is drawn for; the distances to the bottom edge are taken from it.
constexpr int kOpenHeight = 299;
// At this height the body field has no room left: 125 - 92 - 33 = 0. The window shrinks to the
// address, the status line and the button while it sends.
constexpr int kSendingHeight = 125;
constexpr int kComposingAgainHeight = 300;
// Distances of the anchored controls to the bottom edge in the 299-pixel layout.
constexpr int kBodyTop = 92;
// 299 - 266 = 33 pixels stay free below the body for the button and the attachment note.
constexpr int kBodyBottomGap = kOpenHeight - 266;
constexpr int kStatusLeft = 67;
constexpr int kStatusWidth = 358;
constexpr int kCounterRight = 479;

// Also a marker: theSMTPSocket_Error compares the status line with this text to see that the mail
// went out. A status set in other words would be overwritten by the disconnect notice.
const QString kMessageSent = QStringLiteral("Message sent.");
const QString kSendError = QStringLiteral("Send error. The message cannot be delivered.");
const QString kSystemFont = QStringLiteral("System");

// Texts of ours, in the three languages.
struct Localized {
    const char* english;
    const char* french;
    const char* german;
    // Looks up the language at each call, so nothing is cached from start-up. A value other than
    // "french" or "german" gives the English text.
    QString text() const
    {
        const QString language = LocalizationModule::ksLanguage();
        const char* t = language == QLatin1String("french")   ? french
                        : language == QLatin1String("german") ? german
                                                              : english;
        return QString::fromUtf8(t);
    }
};

const Localized kPlayerNote{
    "If you have difficulty playing this audio message download the free QuickTime Player here:",
    "Si vous ne parvenez pas à écouter ce message audio, téléchargez le lecteur gratuit ici :",
    "Falls sich diese Audionachricht nicht abspielen lässt, laden Sie den kostenlosen Player hier:"};
const Localized kLineBreak{
    "An address or the subject holds a line break. Please remove it before sending.",
    "Une adresse ou l'objet contient un saut de ligne. Supprimez-le avant d'envoyer.",
    "Eine Adresse oder der Betreff enthält einen Zeilenumbruch. Bitte entfernen Sie ihn vor dem Senden."};
const Localized kNoTls{
    "The mail server offers no encrypted connection (TLS), so your user name and password were not sent and "
    "the message was not delivered. Check the server and port in the preferences.",
    "Le serveur de courrier n'offre pas de connexion chiffrée (TLS) : votre nom d'utilisateur et votre mot de "
    "passe n'ont pas été envoyés et le message n'a pas été remis. Vérifiez le serveur et le port dans les "
    "préférences.",
    "Der Mailserver bietet keine verschlüsselte Verbindung (TLS) an. Benutzername und Passwort wurden nicht "
    "gesendet und die Nachricht nicht zugestellt. Prüfen Sie Server und Port in den Einstellungen."};
const Localized kNoEhlo{
    "The mail server does not accept the extended greeting (EHLO) that a login needs, so your user name and "
    "password were not sent and the message was not delivered.",
    "Le serveur de courrier n'accepte pas la salutation étendue (EHLO) nécessaire à l'identification : votre "
    "nom d'utilisateur et votre mot de passe n'ont pas été envoyés et le message n'a pas été remis.",
    "Der Mailserver nimmt die erweiterte Begrüßung (EHLO) nicht an, die eine Anmeldung braucht. Benutzername "
    "und Passwort wurden nicht gesendet und die Nachricht nicht zugestellt."};
const Localized kTlsRefused{
    "The mail server refused to start an encrypted connection (TLS), so your user name and password were not "
    "sent and the message was not delivered.",
    "Le serveur de courrier a refusé d'ouvrir une connexion chiffrée (TLS) : votre nom d'utilisateur et votre "
    "mot de passe n'ont pas été envoyés et le message n'a pas été remis.",
    "Der Mailserver hat die verschlüsselte Verbindung (TLS) abgelehnt. Benutzername und Passwort wurden nicht "
    "gesendet und die Nachricht nicht zugestellt."};

// What the send waits for.
const Localized kSecuring{"Securing the connection...", "Sécurisation de la connexion...",
                          "Verbindung wird verschlüsselt..."};
const Localized kSendingMessage{"Sending the message...", "Envoi du message...", "Nachricht wird gesendet..."};
const Localized kServerNotTaking{"Waiting for the server to take more...", "En attente du serveur...",
                                 "Warten auf den Server..."};
const Localized kAwaitingAcceptance{"Waiting for the server's reply...", "En attente de la réponse du serveur...",
                                    "Warten auf die Antwort des Servers..."};
// The caption after a failed send: back to composing.
const Localized kBack{"Back", "Retour", "Zurück"};

// The server's words in an alert: enough to read, never more than the screen holds.
constexpr qsizetype kMaxServerWords = 300;

const Localized kMayHaveIt{
    "Cancelled. The server may already have the message.",
    "Annulé. Le serveur a peut-être déjà reçu le message.",
    "Abgebrochen, doch vielleicht schon zugestellt."};

// %1 stands for the address; the caller fills it in with arg(), so each translation has to keep
// it.
const Localized kBadAddress{
    "The address “%1” holds “<”, “>” or a space, which an e-mail address cannot hold. "
    "Please correct it before sending.",
    "L'adresse « %1 » contient « < », « > » ou un "
    "espace, ce qu'une adresse électronique ne peut pas contenir. Corrigez-la avant d'envoyer.",
    "Die Adresse „%1“ enthält „<“, „>“ oder ein Leerzeichen, was eine E-Mail-Adresse "
    "nicht enthalten kann. Bitte korrigieren Sie sie vor dem Senden."};
const Localized kWideAddress{
    "The address “%1” holds letters beyond plain ASCII, which the mail server does not accept (it offers no "
    "SMTPUTF8), so the message was not sent.",
    "L'adresse « %1 » contient des caractères hors de l'ASCII simple, que le serveur de courrier n'accepte pas "
    "(il n'offre pas SMTPUTF8) : le message n'a pas été envoyé.",
    "Die Adresse „%1“ enthält Zeichen außerhalb von einfachem ASCII, die der Mailserver nicht annimmt (er bietet "
    "kein SMTPUTF8 an). Die Nachricht wurde nicht gesendet."};
const Localized kCertificateRejected{
    "The certificate of the mail server %1 could not be verified, so the message was not sent. Check the server "
    "name in the preferences; a server with a self-signed certificate, or one made out to another name, cannot "
    "be used.",
    "Le certificat du serveur de courrier %1 n'a pas pu être vérifié : le message n'a pas été envoyé. Vérifiez le "
    "nom du serveur dans les préférences ; un serveur dont le certificat est auto-signé ou établi pour un autre "
    "nom ne peut pas être utilisé.",
    "Das Zertifikat des Mailservers %1 konnte nicht überprüft werden, daher wurde die Nachricht nicht gesendet. "
    "Prüfen Sie den Servernamen in den Einstellungen; ein Server mit selbst signiertem oder auf einen anderen "
    "Namen ausgestelltem Zertifikat kann nicht verwendet werden."};

// In a mail header or an SMTP command a line break ends the line, and whatever follows would be
// read as a line of its own. checksPass asks this of the sender, the subject and the recipients.
bool hasLineBreak(const QString& s) { return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')); }

// Such an address would end the "<...>" of its SMTP command early and add to the command.
bool unsafeAddress(const QString& s)
{
    // isSpace() covers tabs and other Unicode spaces as well. A name followed by an address in
    // angle brackets is refused too: an entry has to be the bare address.
    for (const QChar c : s)
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c.isSpace()) return true;
    return false;
}

// Alerts about the connection show once its event has been handled: their modal loop never
// runs inside the connection's own handling, where the connection may end under it.
void alertLater(std::function<void()> show)
{
    // The queued call runs from the event loop after the current handler has returned. Its
    // receiver is the application, not the window, so the alert still appears if the window has
    // been closed by then. What is passed in must therefore own its text and must not capture the
    // window.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(show), Qt::QueuedConnection);
}

// Text of up to 300 UTF-16 units comes back unchanged; longer text is cut and gets an ellipsis, so
// the result has at most 301 units.
QString serverWords(const QString& text)
{
    if (text.size() <= kMaxServerWords) return text;
    qsizetype cut = kMaxServerWords;
    // A character beyond the basic plane takes two units. If the cut fell between them, half a
    // character would remain, so the cut moves back to 299.
    if (text.at(cut - 1).isHighSurrogate()) --cut;
    return text.left(cut) + QChar(0x2026);
}

QString serverAndPort()
{
    return GlobalModule::POPSMTPServer + QLatin1Char(':') + QString::number(GlobalModule::POPSMTPServerPort);
}

}  // namespace

ZBMailWindow::ZBMailWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint),
      Rectangle1(this, Qt::white, Qt::white),
      ToField(this),
      ToSubjectText(this),
      SubjectField(this),
      BodyField(this, platform::EditField::Kind::MultiLine),
      SendMailButton(this, LocalizationModule::kbSend()),
      Separators0(this),
      Separators1(this),
      ChasingArrows1(this),
      StaticNoticeText(this, QStringLiteral(" - ")),
      ClipCanvas(this),
      MessageAttachedText(this, LocalizationModule::ksMWAttachment()),
      theBytesSent(this, QStringLiteral("-")),
      OutlookAddressLookup(this)
{
    // The window deletes itself on close, so code that may run later must not rely on this pointer
    // without a guard.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(LocalizationModule::ksMWZembroltMail());
    setFixedSize(kWidth, kOpenHeight);

    ToField.Place(80, 12, 391, 21);
    ToField.SetTextFont(kSystemFont, 11);
    ToSubjectText.Place(10, 15, 65, 44);
    ToSubjectText.SetTextFont(kSystemFont, 11, true);
    ToSubjectText.SetMultiline(true);
    ToSubjectText.SetAlignment(platform::StaticText::Align::Right);
    SubjectField.Place(80, 38, 391, 21);
    SubjectField.SetReadOnly(true);
    SubjectField.SetText(LocalizationModule::ksMWAudioMessage());
    BodyField.SetBorder(false);
    BodyField.SetScrollBars(true);
    // Tab goes on from the body, as from every field of the window.
    static_cast<QPlainTextEdit*>(BodyField.Editor())->setTabChangesFocus(true);
    SendMailButton.SetTextSize(12);
    // Disabled until ToField_TextChange finds an @ in the address field.
    SendMailButton.SetEnabled(false);
    Separators0.Place(0, 62, kWidth, 4);
    Separators1.Place(0, 87, kWidth, 4);
    ChasingArrows1.setGeometry(40, 69, 16, 16);
    ChasingArrows1.hide();
    StaticNoticeText.SetTextSize(11);
    StaticNoticeText.SetBold(true);
    MessageAttachedText.SetTextSize(10);
    theBytesSent.SetTextSize(10);
    theBytesSent.SetBold(true);
    theBytesSent.SetAlignment(platform::StaticText::Align::Right);
    // Wide enough for counts of seven digits in the desktop's font.
    const int counterWidth =
        std::max(85, platform::Fonts::TextWidth(QStringLiteral("9999999/9999999"), theBytesSent.font()) + 4);
    // The left edge is worked out from the right one, so a wider counter grows to the left and
    // still ends at 479.
    theBytesSent.Place(kCounterRight - counterWidth, 71, counterWidth, 16);
    // Needs the counter's font and text, which are set above.
    fitStatusLine();
    OutlookAddressLookup.Place(50, 12, 31, 21);
    ClipCanvas.SetBackdrop(platform::Picture::Project(QStringLiteral("Paperclip")));
    // Places the body, the button, the paper clip and its note, which have no position until now.
    setHeight(kOpenHeight);

    ToField.TextChange = [this] { ToField_TextChange(); };
    SendMailButton.Action = [this] { SendMailButton_Action(); };
    // The callbacks capture this without a guard. That holds because the socket is a member of the
    // window and is closed both in closeEvent and in the destructor.
    theSMTPSocket.ConnectionEstablished = [this](const QString& g) { theSMTPSocket_ConnectionEstablished(g); };
    theSMTPSocket.SendProgress = [this](qint64 sent, qint64 left) { return theSMTPSocket_SendProgress(sent, left); };
    theSMTPSocket.Waiting = [this](platform::SmtpSocket::Wait what) { theSMTPSocket_Waiting(what); };
    theSMTPSocket.MessageSent = [this](const platform::EmailMessage&) { theSMTPSocket_MessageSent(); };
    theSMTPSocket.MailSent = [this] { theSMTPSocket_MailSent(); };
    theSMTPSocket.ServerError = [this](int code, const QString& text, const platform::EmailMessage&) {
        theSMTPSocket_ServerError(code, text);
    };
    theSMTPSocket.Error = [this] { theSMTPSocket_Error(); };
    theSMTPSocket.SendComplete = [this](bool aborted) { theSMTPSocket_SendComplete(aborted); };
    theSMTPSocket.InsecureServer = [this](platform::SmtpSocket::Insecurity why) { theSMTPSocket_InsecureServer(why); };
    theSMTPSocket.UnsendableAddress = [this](const QString& address, const platform::EmailMessage&) {
        theSMTPSocket_UnsendableAddress(address);
    };
}

// Closed in the destructor's body, while the controls still exist, for a window that is destroyed
// without a close event.
ZBMailWindow::~ZBMailWindow() { theSMTPSocket.Close(); }

void ZBMailWindow::Show() { platform::Windows::BringToFront(this); }

void ZBMailWindow::showEvent(QShowEvent*)
{
    // A second run of Event_Open would replace the body the user has typed with the standard text,
    // so it runs on the first show alone.
    if (mOpened) return;
    mOpened = true;
    Event_Open();
}

void ZBMailWindow::Event_Open()
{
    OutlookAddressLookup.SetVisible(false);
    // One label serves both fields: the two \r put the subject caption two lines below the address
    // caption, beside SubjectField.
    ToSubjectText.SetText(LocalizationModule::ksMWTo() + QStringLiteral(":\r\r") + LocalizationModule::ksMWSubject() +
                          QLatin1Char(':'));
    QString body = LocalizationModule::ksMWNormalBodyText();
    const platform::FolderItem& file = RecordingModule::ActiveRecordingFile;
    const QString ext = GlobalModule::Extension(file);
    // Recordings with other extensions, or no file at all, get the body without the player note.
    if (!file.IsNil() && (ext == QLatin1String("mov") || ext == QLatin1String("caf")))
        body += QStringLiteral("\r\r") + kPlayerNote.text() + QStringLiteral("\r\r  ") + GlobalModule::PlayerURL;
    BodyField.SetText(body);
    const QRect screen = platform::Windows::MainScreen();
    move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
}

void ZBMailWindow::closeEvent(QCloseEvent* e)
{
    // A send still under way ends with the window, before the close is accepted and the object
    // deleted.
    theSMTPSocket.Close();
    e->accept();
}

// Lays out everything that hangs on the bottom edge. The terms such as kOpenHeight - 269 are
// distances to that edge: the button lies 30 pixels above it, at 269 in a window of 299 and at 95
// in one of 125. The body takes what is left in between, 174 pixels at 299 and 175 at 300.
void ZBMailWindow::setHeight(int height)
{
    setFixedSize(kWidth, height);
    // A height below 125 would give a negative body height; it is held at 0.
    const int bodyHeight = std::max(0, height - kBodyTop - kBodyBottomGap);
    Rectangle1.Place(0, kBodyTop, kWidth, bodyHeight);
    BodyField.Place(10, kBodyTop, 475, bodyHeight);
    SendMailButton.Place(387, height - (kOpenHeight - 269), 72, 22);
    ClipCanvas.setGeometry(40, height - (kOpenHeight - 273), 16, 16);
    // Wide enough for the note in the desktop's font, which runs wider than the original's.
    const int noteWidth = std::max(120, platform::Fonts::TextWidth(MessageAttachedText.Text(), MessageAttachedText.font()) + 4);
    MessageAttachedText.Place(63, height - (kOpenHeight - 274), noteWidth, 16);
}

void ZBMailWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // setHeight resizes the window and so can lead back here. The nested call asks for the height
    // the window already has, which causes no further resize, and the chain ends.
    if (e->size().height() != e->oldSize().height()) setHeight(e->size().height());
}

void ZBMailWindow::enterEvent(QEnterEvent*) { unsetCursor(); }

void ZBMailWindow::fitStatusLine()
{
    // The status line ends where the counter's text begins.
    const int counter = platform::Fonts::TextWidth(theBytesSent.Text(), theBytesSent.font());
    // With a counter text 40 pixels wide, 479 - 40 - 6 - 67 = 366 is free and the line keeps its
    // full 358. With 100 pixels it shrinks to 306, so the two texts stay 6 pixels apart.
    StaticNoticeText.Place(kStatusLeft, 69, std::min(kStatusWidth, kCounterRight - counter - 6 - kStatusLeft), 16);
}

// The way to change the counter after construction: the status line has to be fitted again
// whenever the counter's text gets wider or narrower.
void ZBMailWindow::setCounter(const QString& text)
{
    theBytesSent.SetText(text);
    fitStatusLine();
    theBytesSent.repaint();
}

void ZBMailWindow::setStatus(const QString& text)
{
    StaticNoticeText.SetText(text);
    // Drawn at once instead of on the next turn of the event loop, so the step shows even if the
    // code that follows keeps the loop busy.
    StaticNoticeText.repaint();
}

void ZBMailWindow::ToField_TextChange()
{
    // A first, rough gate. The addresses themselves are examined in checksPass once the button is
    // pressed.
    SendMailButton.SetEnabled(ToField.Text().contains(QLatin1Char('@')));
    ToField.unsetCursor();
}

// Splits the address field at commas and trims each part: "one, , two" gives "one" and "two". The
// order stays and duplicates are kept. checksPass and SendviaSMTPSocket both call it, so what is
// checked is formed in the same way as what is sent.
QStringList ZBMailWindow::recipients() const
{
    // An empty entry would be an empty RCPT, which servers refuse: it is left out.
    QStringList out;
    for (const QString& field : ToField.Text().split(QLatin1Char(','))) {
        const QString address = field.trimmed();
        if (!address.isEmpty()) out << address;
    }
    return out;
}

// Chooses by the button's caption, so the captions OK, Back, Cancel and Send must differ from one
// another in each language, and a caption must be set from the same source it is compared with
// here. Whatever is not one of the first three counts as Send.
void ZBMailWindow::SendMailButton_Action()
{
    const QString caption = SendMailButton.Caption();
    if (caption == LocalizationModule::kbOK()) {
        close();
        return;
    }
    if (caption == kBack.text()) {
        // The old connection is ended before the form is opened for a new attempt.
        theSMTPSocket.Close();
        composingAgain();
        return;
    }
    if (caption == LocalizationModule::kbCancel()) {
        // theSMTPSocket_SendProgress hands this flag to the socket if another progress call still
        // comes.
        CancelSend = true;
        // Every byte went out: only the server's answer was missing.
        const bool written = theSMTPSocket.AwaitingFinalReply();
        // The connection ends at once, so that nothing more goes out.
        if (theSMTPSocket.Close()) {
            theSMTPSocket_SendComplete(true);
            return;
        }
        composingAgain();
        // After composingAgain, which empties the status line and would wipe this notice.
        if (written) setStatus(kMayHaveIt.text());
        return;
    }
    // Checked before the form changes, so that after a failed check the user finds everything as
    // it was.
    if (!checksPass()) return;
    setHeight(kSendingHeight);
    ToSubjectText.SetEnabled(false);
    ToField.SetEnabled(false);
    SubjectField.SetEnabled(false);
    // No second press can start another send while the password is awaited. SendviaSMTPSocket
    // enables the button again, either as Cancel or, if the recording has gone, through
    // composingAgain.
    SendMailButton.SetEnabled(false);
    ChasingArrows1.show();
    setStatus(QStringLiteral("Compiling message..."));
    // The send needs the password the store may still be reading: it starts once it has it,
    // without a loop of its own that the window could close under.
    GlobalModule::WhenStoredPasswordsRead(this, [this] { SendviaSMTPSocket(); });
}

// Tells the user about the first problem found and returns false; true means that sender,
// recipients, subject and recording file all passed. It changes nothing in the form, so the caller
// can simply return.
bool ZBMailWindow::checksPass()
{
    if (GlobalModule::POPEmailAddress.isEmpty()) {
        platform::Sound::Beep();
        GlobalModule::ZBMsg(186);
        // The sender's address is a preference, so the window where it can be entered is opened
        // straight after the message.
        PreferencesWindow::ShowOnTab(PreferencesWindow::VoiceEmailPage);
        return false;
    }
    const QStringList to = recipients();
    // Possible even though the button waits for an @: composingAgain enables it without looking at
    // the field.
    if (to.isEmpty()) {
        platform::Sound::Beep();
        return false;
    }
    // Tested before unsafeAddress, for which a line break is also a space: this way the user gets
    // the alert that names the real cause.
    bool lineBreak = hasLineBreak(GlobalModule::POPEmailAddress) || hasLineBreak(SubjectField.Text());
    for (const QString& r : to) lineBreak = lineBreak || hasLineBreak(r);
    if (lineBreak) {
        platform::MessageDialog::SimpleAlert(kLineBreak.text());
        return false;
    }
    // The sender goes through the same test as the recipients. The loop stops at the first bad
    // address and the alert names it.
    for (const QString& address : QStringList{GlobalModule::POPEmailAddress} + to) {
        if (unsafeAddress(address)) {
            platform::MessageDialog::SimpleAlert(kBadAddress.text().arg(address));
            return false;
        }
    }
    // The message may have changed or gone since the window opened.
    using namespace RecordingModule;
    const QString name = ActiveRecordingFile.IsNil() ? QString() : ActiveRecordingFile.Name();
    // The file is looked up anew by name in the recordings folder. Without a name the message
    // gives the recording number instead.
    if (name.isEmpty() || !RecordingsFolder.Child(name).Exists()) {
        GlobalModule::ZBMsg(143, name.isEmpty() ? QString::number(RecordingNumber) : name);
        return false;
    }
    return true;
}

// Builds the message and starts the send. It runs when the stored passwords have been read, which
// can be well after the button was pressed, so the recording is looked up again here. Everything
// after SendMail() is reported through the socket's callbacks.
void ZBMailWindow::SendviaSMTPSocket()
{
    using namespace RecordingModule;
    // Shared, because the socket's queue goes on holding the message after this method has
    // returned.
    auto mail = std::make_shared<platform::EmailMessage>();
    mail->FromAddress = GlobalModule::POPEmailAddress;
    mail->Subject = SubjectField.Text();
    for (const QString& r : recipients()) mail->AddRecipient(r);

    // The message may have gone while the store was read.
    const QString name = ActiveRecordingFile.IsNil() ? QString() : ActiveRecordingFile.Name();
    if (name.isEmpty() || !RecordingsFolder.Child(name).Exists()) {
        // The form is made usable before the message appears, so that it is not left in its
        // sending state with a disabled button.
        composingAgain();
        GlobalModule::ZBMsg(143, name.isEmpty() ? QString::number(RecordingNumber) : name);
        return;
    }
    // Taken by name now, because ActiveRecordingFile is emptied a few lines below.
    const platform::FolderItem file = RecordingsFolder.Child(name);
    // The pending volume is committed and the movies are released before LoadFromFile reads the
    // recording. ActivateRecording is called again once the send has been started.
    CommitPendingVolume();
    ReleaseCurrentMovie();
    ActiveRecordingFile = platform::FolderItem();
    Calls().ReleasePlayerMovie();

    platform::EmailAttachment attachment;
    attachment.LoadFromFile(file.NativePath());
    attachment.ContentEncoding = QStringLiteral("base64");
    attachment.MIMEType = QStringLiteral("video/quicktime");
    mail->Attachments << attachment;
    mail->BodyPlainText = BodyField.Text();

    ClipCanvas.setVisible(true);
    MessageAttachedText.SetVisible(true);
    // These three belong to a single send and are cleared before SendMail, since the callbacks
    // read and set them. An mRefused left from an earlier attempt would make
    // theSMTPSocket_MailSent pass over a success.
    ConnectionEstablished = false;
    mRefused = false;
    CancelSend = false;
    setStatus(QStringLiteral("Connecting to SMTP server ") + serverAndPort());

    theSMTPSocket.Address = GlobalModule::POPSMTPServer;
    theSMTPSocket.Port = GlobalModule::POPSMTPServerPort;
    // Without a user name there is no login: the password stays empty too, even if one is stored.
    const bool login = !GlobalModule::POPSMTPServerUsername.isEmpty();
    theSMTPSocket.Username = login ? GlobalModule::POPSMTPServerUsername : QString();
    theSMTPSocket.Password = login ? GlobalModule::POPSMTPServerPassword : QString();
    // A message that failed can still be in the queue. Without this, pressing Back and then Send
    // would queue it a second time beside the new one.
    theSMTPSocket.Messages.clear();
    theSMTPSocket.Messages << mail;
    theSMTPSocket.SendMail();

    ActivateRecording();
    // From now on a press takes the Cancel branch of SendMailButton_Action.
    SendMailButton.SetCaption(LocalizationModule::kbCancel());
    SendMailButton.SetEnabled(true);
}

// Returns the form from sending, or from a failed send, to composing. The address and the body
// keep their text, so the user can correct and send again. It does not touch the socket; where a
// connection may still be open, the caller closes it first.
void ZBMailWindow::composingAgain()
{
    setHeight(kComposingAgainHeight);
    ToSubjectText.SetEnabled(true);
    ToField.SetEnabled(true);
    ChasingArrows1.hide();
    setStatus(QString());
    // The count of a send that is over.
    setCounter(QStringLiteral("-"));
    SendMailButton.SetCaption(LocalizationModule::kbSend());
    SendMailButton.SetEnabled(true);
}

// The end state of a send, sent or cancelled: the fields are locked and the button closes the
// window. With hideAttachment false the paper clip and its note stay as they are; they are not
// shown again.
void ZBMailWindow::finishedForm(bool hideAttachment)
{
    setCounter(QString());
    ToField.SetEnabled(false);
    SubjectField.SetEnabled(false);
    SendMailButton.SetCaption(LocalizationModule::kbOK());
    SendMailButton.SetEnabled(true);
    ChasingArrows1.hide();
    if (hideAttachment) {
        ClipCanvas.setVisible(false);
        MessageAttachedText.SetVisible(false);
    }
}

// The end state of a refused send. Unlike finishedForm it offers Back, and the window stays small
// with its fields disabled until that press runs composingAgain.
void ZBMailWindow::failedForm()
{
    // Read by theSMTPSocket_MailSent, which then reports no success, and by theSMTPSocket_Error,
    // which then leaves the send error in the status line.
    mRefused = true;
    setStatus(kSendError);
    ChasingArrows1.hide();
    SendMailButton.SetCaption(kBack.text());
    SendMailButton.SetEnabled(true);
}

void ZBMailWindow::theSMTPSocket_ConnectionEstablished(const QString&)
{
    setStatus(QStringLiteral("Connection established."));
    // theSMTPSocket_Error tells by this whether the server was ever reached.
    ConnectionEstablished = true;
}

void ZBMailWindow::theSMTPSocket_Waiting(platform::SmtpSocket::Wait what)
{
    using W = platform::SmtpSocket::Wait;
    switch (what) {
    // The same words as on connecting, so the line does not change while replies are awaited.
    case W::Replies: return setStatus(QStringLiteral("Connection established."));
    case W::Tls: return setStatus(kSecuring.text());
    case W::Message: return setStatus(kSendingMessage.text());
    case W::Stalled: return setStatus(kServerNotTaking.text());
    case W::FinalReply: return setStatus(kAwaitingAcceptance.text());
    }
}

bool ZBMailWindow::theSMTPSocket_SendProgress(qint64 bytesSent, qint64 bytesLeft)
{
    // Shows sent and left, not sent and total: after 4096 of 16384 bytes it reads 4096/12288, and
    // the second number falls as the first one rises.
    setCounter(QString::number(bytesSent) + QLatin1Char('/') + QString::number(bytesLeft));
    // The answer to the socket is the cancel flag, false as long as the user has not pressed
    // Cancel.
    return CancelSend;
}

// Reports success for a message and hides the attachment note. theSMTPSocket_MailSent handles the
// end of the queue and sets the same status.
void ZBMailWindow::theSMTPSocket_MessageSent()
{
    setStatus(kMessageSent);
    finishedForm(true);
}

void ZBMailWindow::theSMTPSocket_MailSent()
{
    // After a refusal the end of the queue is no success.
    if (mRefused) return;
    setStatus(kMessageSent);
    finishedForm(false);
}

void ZBMailWindow::theSMTPSocket_ServerError(int code, const QString& text)
{
    ChasingArrows1.hide();
    failedForm();
    // A code of 550 gives "(550)" followed directly by the server's words, shortened by
    // serverWords.
    const QString alert = QLatin1Char('(') + QString::number(code) + QLatin1Char(')') + serverWords(text);
    alertLater([alert] { platform::MessageDialog::SimpleAlert(alert); });
}

void ZBMailWindow::theSMTPSocket_UnsendableAddress(const QString& address)
{
    failedForm();
    const QString alert = kWideAddress.text().arg(address);
    // The alert text is captured by value, since this call has returned by the time it is shown.
    alertLater([alert] { platform::MessageDialog::SimpleAlert(alert); });
}

void ZBMailWindow::theSMTPSocket_InsecureServer(platform::SmtpSocket::Insecurity why)
{
    failedForm();
    using I = platform::SmtpSocket::Insecurity;
    // Two reasons are tested by name; whatever remains gets the text for a refused TLS start. The
    // reference is to a constant of this file, and its text is copied into the queued call.
    const Localized& t = why == I::NoTls ? kNoTls : why == I::EhloRefused ? kNoEhlo : kTlsRefused;
    alertLater([alert = t.text()] { platform::MessageDialog::SimpleAlert(alert); });
}

// Sorts a connection error into a quiet disconnect, an unknown host, a rejected certificate or a
// general failure, sets the form to match and gathers numbered messages to show later. The button
// changes to Back only if it still reads Cancel, so an OK after a finished send remains.
void ZBMailWindow::theSMTPSocket_Error()
{
    using Socket = platform::SmtpSocket;
    const int code = theSMTPSocket.LastErrorCode();
    // The reason in words, as the connection gave it.
    const QString reason = theSMTPSocket.LastErrorText();
    // A message still queued never got the server's acceptance: it was not sent.
    const bool unsent = !theSMTPSocket.Messages.isEmpty();
    QList<std::pair<int, QString>> messages;
    // A close is quiet when nothing is left unsent, or when the connection was never established;
    // the latter still gets message 189 below. A close in the middle of a send, established and
    // with a message queued, falls through to the general failure.
    if (code == Socket::ConnectionClosed && !(unsent && ConnectionEstablished)) {
        // The final disconnect must not replace "Message sent." or the send error.
        if (StaticNoticeText.Text() != kMessageSent && !mRefused)
            setStatus(QStringLiteral("Disconnected from ") + serverAndPort());
    } else if (code == Socket::HostNotFound) {
        setStatus(kSendError);
        messages.append({187, QStringLiteral("Port ") + QString::number(GlobalModule::POPSMTPServerPort)});
    } else if (code == Socket::CertificateRejected) {
        // The one failure the user can act on by its cause: said as such, with the server's name.
        failedForm();
        const QString alert = kCertificateRejected.text().arg(GlobalModule::POPSMTPServer);
        alertLater([alert] { platform::MessageDialog::SimpleAlert(alert); });
        // Leaves before the general messages: the alert above has already named the cause, and
        // failedForm has set the form.
        return;
    } else {
        // Before the greeting too: the status line says the send failed, not that it connects.
        if (unsent) failedForm();
        messages.append({188, reason});
    }
    // Added to what was gathered above. A failure before the connection stands therefore shows two
    // messages, 188 and then 189, or 187 and then 189 for an unknown host.
    if (!ConnectionEstablished) messages.append({189, reason});
    ChasingArrows1.hide();
    // The connection is gone: the button leads back to composing, and says so.
    if (SendMailButton.Caption() == LocalizationModule::kbCancel()) SendMailButton.SetCaption(kBack.text());
    if (messages.isEmpty()) return;
    // One queued call shows them all, so they appear one after another in the order gathered.
    alertLater([messages] {
        for (const auto& [number, extra] : messages) GlobalModule::ZBMsg(number, extra);
    });
}

// Reached from the socket and also directly from the Cancel branch of SendMailButton_Action. An
// end that the user did not cause is left to the other handlers, which set their own status.
void ZBMailWindow::theSMTPSocket_SendComplete(bool userAborted)
{
    if (!userAborted) return;
    setStatus(QStringLiteral("Send cancelled."));
    // Cleared before finishedForm: ToField_TextChange disables the button when the field has no @,
    // while finishedForm enables it as OK and so has to come last.
    ToField.SetText(QString());
    finishedForm(true);
}
