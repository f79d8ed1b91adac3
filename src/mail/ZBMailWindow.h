#pragma once
// ZBMailWindow: the built-in voice e-mail composer. The user addresses the current message
// and sends it as an attachment straight to the outgoing mail server of the settings.
//
// Reached as its implicit instance and shown: platform::Implicit<ZBMailWindow>().Show()
// opens it, or brings the open one to the front unchanged. Closing it discards the
// instance with its connection.

#include "platform/Canvas.h"
#include "platform/EditField.h"
#include "platform/ProgressWheel.h"
#include "platform/PushButton.h"
#include "platform/RectangleShape.h"
#include "platform/Separator.h"
#include "platform/SmtpSocket.h"
#include "platform/StaticText.h"

#include <QWidget>

class ZBMailWindow : public QWidget {
public:
    ZBMailWindow();
    ~ZBMailWindow() override;

    // Opens the window (on first use) or brings it to the front.
    void Show();

    bool CancelSend = false;
    bool ConnectionEstablished = false;

    platform::RectangleShape Rectangle1;
    platform::EditField ToField;
    platform::StaticText ToSubjectText;
    platform::EditField SubjectField;
    platform::EditField BodyField;
    platform::PushButton SendMailButton;
    platform::SmtpSocket theSMTPSocket;
    platform::Separator Separators0;
    platform::Separator Separators1;
    platform::ProgressWheel ChasingArrows1;
    platform::StaticText StaticNoticeText;
    platform::Canvas ClipCanvas;
    platform::StaticText MessageAttachedText;
    platform::StaticText theBytesSent;
    platform::PushButton OutlookAddressLookup;

    void SendviaSMTPSocket();

    // Handlers
    void ToField_TextChange();
    void SendMailButton_Action();
    void theSMTPSocket_ConnectionEstablished(const QString& greeting);
    bool theSMTPSocket_SendProgress(qint64 bytesSent, qint64 bytesLeft);
    void theSMTPSocket_Waiting(platform::SmtpSocket::Wait what);
    void theSMTPSocket_MessageSent();
    void theSMTPSocket_MailSent();
    void theSMTPSocket_ServerError(int code, const QString& text);
    void theSMTPSocket_Error();
    void theSMTPSocket_SendComplete(bool userAborted);
    void theSMTPSocket_InsecureServer(platform::SmtpSocket::Insecurity why);
    void theSMTPSocket_UnsendableAddress(const QString& address);

protected:
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void enterEvent(QEnterEvent*) override;   // Event_MouseEnter

private:
    void Event_Open();
    void setHeight(int height);
    void setStatus(const QString& text);
    void setCounter(const QString& text);
    void fitStatusLine();
    void finishedForm(bool hideAttachment);
    void failedForm();
    void composingAgain();
    bool checksPass();
    QStringList recipients() const;

    bool mOpened = false;
    bool mRefused = false;   // the server refused this send: its end is no success
};
