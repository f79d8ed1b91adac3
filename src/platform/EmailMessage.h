#pragma once
// The framework's e-mail and attachment objects, and the MIME form in which the SMTP
// client sends them: multipart/mixed with a UTF-8 quoted-printable text part and Base64
// attachments, CRLF line ends, RFC 2047 headers and RFC 2231 file names.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

class EmailAttachment {
public:
    // Takes the file's name as the attachment's name and reads the whole file; does
    // nothing when the file does not exist or cannot be read.
    void LoadFromFile(const QString& path);
    bool Loaded() const { return mLoaded; }

    QString Name;
    QString MIMEType = QStringLiteral("application/octet-stream");
    QString ContentEncoding = QStringLiteral("base64");   // the only encoding written
    QByteArray Data;

private:
    bool mLoaded = false;
};

class EmailMessage {
public:
    QString FromAddress;
    QString Subject;
    QString BodyPlainText;
    QList<EmailAttachment> Attachments;

    void AddRecipient(const QString& address) { mRecipients << address; }
    const QStringList& Recipients() const { return mRecipients; }

    // True when the sender, a recipient or the subject holds a CR or LF, which would let
    // text reach the wire as a header or a command of its own.
    bool HasLineBreakInHeaders() const;

    // The message as it goes into DATA, before dot-stuffing: headers (Date, Message-ID
    // and the MIME headers added) and body, every line ended by CRLF.
    QByteArray Source(const QDateTime& date = QDateTime::currentDateTime()) const;

private:
    QStringList mRecipients;
};

namespace Mime {
// RFC 2047 encoded words ("=?UTF-8?B?...?=", folded) for a header text that is not plain
// ASCII; plain ASCII is returned as it is.
QByteArray EncodedHeader(const QString& text);
// Quoted-printable of the UTF-8 text, its line ends made CRLF, lines at most 76 long.
QByteArray QuotedPrintable(const QString& text);
// Base64 in lines of 76 characters, each ended by CRLF.
QByteArray Base64Lines(const QByteArray& data);
// A parameter (name="value", or name*=UTF-8''percent-encoded for other than plain ASCII).
QByteArray Parameter(const char* name, const QString& value);
// Doubles a "." that starts a line, for the DATA phase.
QByteArray DotStuffed(const QByteArray& source);
}  // namespace Mime

}  // namespace platform
