/*
 * Builds the bytes of a MIME mail from an EmailMessage and reads attachment files into memory.
 * Source writes the top headers, then the text part, then one part for each attachment, with one
 * random boundary between them. Header values pass through helpers that flatten line breaks and
 * encode what is not plain ASCII; bodies go through the quoted-printable and Base64 writers. These
 * helpers share no state. DotStuffed is a separate last step, which Source leaves to its caller.
 */
#include "platform/EmailMessage.h"

#include "platform/FolderItem.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

namespace platform {

namespace {
constexpr int kLineLimit = 76;

// Control characters, tab and DEL included, count as not plain, so a value holding one gets
// encoded; an empty string is plain.
bool plainAscii(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    return true;
}

bool hasLineBreak(const QString& s) { return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')); }

// Header values never carry a line break of their own.
QString oneLine(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

QByteArray rfc2822Date(const QDateTime& date)
{
    const QLocale c = QLocale::c();
    // In minutes, with the sign written separately: -12600 seconds gives -210, written "-0330",
    // and half an hour west keeps its minus as "-0030".
    const int offset = date.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (c.toString(date, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + zone).toLatin1();
}

QByteArray messageId(const QString& from)
{
    QString domain = from.section(QLatin1Char('@'), -1).trimmed();
    domain.remove(QLatin1Char('>'));
    // Without an "@", section returns the whole string, so the sender is tested for one as well.
    if (!from.contains(QLatin1Char('@')) || domain.isEmpty() || !plainAscii(domain)) domain = QStringLiteral("localhost");
    return '<' + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' + domain.toLatin1() + '>';
}

// An address as a header names it: an encoded word may stand for a display name only, so
// the address itself goes as it is (UTF-8 where the transport took it with SMTPUTF8).
QByteArray addressHeader(const QString& address)
{
    const QString a = oneLine(address).trimmed();
    const qsizetype open = a.lastIndexOf(QLatin1Char('<'));
    // A bare "<a@b>" has its bracket at 0 and goes out unchanged below.
    if (open > 0 && a.endsWith(QLatin1Char('>'))) {
        const QString name = a.left(open).trimmed();
        const QByteArray spec = a.mid(open).toUtf8();
        if (name.isEmpty()) return spec;
        return Mime::EncodedHeader(name) + ' ' + spec;
    }
    return a.toUtf8();
}

// The value is written as given, so it must already be encoded and folded.
QByteArray header(const char* name, const QByteArray& value) { return QByteArray(name) + ": " + value + "\r\n"; }
}  // namespace

void EmailAttachment::LoadFromFile(const QString& path)
{
    QFile f(path);
    if (!FolderItem::OpenRegular(f)) return;
    // Reached only once the file is open; a failed load leaves the earlier Data, Name and Loaded()
    // as they were.
    Data = f.readAll();
    Name = QFileInfo(path).fileName();
    mLoaded = true;
}

// Attachment names and types are not tested here; their line breaks become spaces when the message
// is written.
bool EmailMessage::HasLineBreakInHeaders() const
{
    if (hasLineBreak(FromAddress) || hasLineBreak(Subject)) return true;
    for (const QString& r : mRecipients)
        if (hasLineBreak(r)) return true;
    return false;
}

QByteArray EmailMessage::Source(const QDateTime& date) const
{
    // "=_" cannot occur in either body encoding: quoted-printable follows "=" with hex digits or a
    // line end, and Base64 has no "_". So no part can contain the boundary.
    const QByteArray boundary = "=_zb_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray out;
    out += header("Date", rfc2822Date(date));
    out += header("From", addressHeader(FromAddress));
    QByteArray to;
    // The length of "To: ".
    int lineLength = 4;
    for (const QString& r : mRecipients) {
        const QByteArray one = addressHeader(r);
        if (!to.isEmpty()) {
            // Long lists fold between addresses.
            const bool fold = lineLength + 2 + one.size() > kLineLimit;
            to += fold ? ",\r\n " : ", ";
            lineLength = fold ? 1 : lineLength + 2;
        }
        to += one;
        // When an encoded name is itself folded, only the bytes after its last line feed are
        // added; without one, -1 + 1 gives 0 and the whole address counts.
        lineLength += int(one.size() - std::max<qsizetype>(0, one.lastIndexOf('\n') + 1));
    }
    out += header("To", to);
    out += header("Subject", Mime::EncodedHeader(oneLine(Subject)));
    out += header("Message-ID", messageId(FromAddress));
    out += header("MIME-Version", "1.0");
    out += header("Content-Type", "multipart/mixed;\r\n boundary=\"" + boundary + '"');
    // The leading CRLF is the empty line that ends the headers; mail readers that know MIME skip
    // the sentence before the first boundary.
    out += "\r\nThis is a message in MIME format.\r\n";

    out += "\r\n--" + boundary + "\r\n";
    out += header("Content-Type", "text/plain; charset=UTF-8");
    out += header("Content-Transfer-Encoding", "quoted-printable");
    out += "\r\n" + Mime::QuotedPrintable(BodyPlainText);

    for (const EmailAttachment& a : Attachments) {
        out += "\r\n--" + boundary + "\r\n";
        out += header("Content-Type", oneLine(a.MIMEType).toLatin1() + ";\r\n " + Mime::Parameter("name", a.Name));
        out += header("Content-Transfer-Encoding", "base64");
        out += header("Content-Disposition", "attachment;\r\n " + Mime::Parameter("filename", a.Name));
        out += "\r\n" + Mime::Base64Lines(a.Data);
    }
    out += "\r\n--" + boundary + "--\r\n";
    return out;
}

namespace Mime {

QByteArray EncodedHeader(const QString& text)
{
    if (plainAscii(text)) return text.toLatin1();
    // Each word holds whole characters, short enough that a header line stays within 76.
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty()) return;
        // Decoders drop the white space between neighbouring encoded words, so the fold adds no
        // space to the text.
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        QString ch(text.at(i));
        // Both halves of a surrogate pair are converted together; alone, neither is valid UTF-8.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()) ch += text.at(++i);
        const QByteArray bytes = ch.toUtf8();
        // 39 bytes make 52 Base64 characters without padding, 64 with the word's 12 of framing.
        if (chunk.size() + bytes.size() > 39) flush();
        chunk += bytes;
    }
    flush();
    return out;
}

QByteArray QuotedPrintable(const QString& text)
{
    QString normal = text;
    // CRLF goes first; otherwise its CR would become a second line break.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QList<QByteArray> lines = normal.toUtf8().split('\n');
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const QByteArray& line : lines) {
        QByteArray cur;
        for (int i = 0; i < line.size(); ++i) {
            // Unsigned, so that bytes above 127 do not give a negative index into hex.
            const auto c = static_cast<unsigned char>(line.at(i));
            const bool last = i == line.size() - 1;
            QByteArray piece;
            // A space or tab at a line's end could be stripped on the way, so it is written as =20
            // or =09.
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                piece = QByteArray(1, char(c));
            else
                piece = QByteArray{"="} + hex[c >> 4] + hex[c & 15];
            // One column is kept for the soft break's "=", and a piece moves whole, so "=C3" is
            // not split.
            if (cur.size() + piece.size() > kLineLimit - 1) {
                out += cur + "=\r\n";
                cur.clear();
            }
            cur += piece;
        }
        out += cur + "\r\n";
    }
    return out;
}

QByteArray Base64Lines(const QByteArray& data)
{
    const QByteArray all = data.toBase64();
    QByteArray out;
    // Two bytes for each CRLF: 100 bytes of data make 136 characters in two lines, 140 in all.
    out.reserve(all.size() + all.size() / kLineLimit * 2 + 2);
    for (qsizetype i = 0; i < all.size(); i += kLineLimit) out += all.mid(i, kLineLimit) + "\r\n";
    return out;
}

QByteArray Parameter(const char* name, const QString& value)
{
    // Values too long for one line go in numbered pieces (RFC 2231 continuations).
    constexpr int kPiece = 48;
    const QString v = oneLine(value);
    QList<QByteArray> pieces;
    bool extended = !plainAscii(v);
    if (!extended) {
        QByteArray quoted = v.toLatin1();
        quoted.replace('\\', "\\\\");
        quoted.replace('"', "\\\"");
        qsizetype i = 0;
        // Runs once even for an empty value, so pieces[0] exists and the result is name="".
        do {
            qsizetype n = std::min<qsizetype>(kPiece, quoted.size() - i);
            // Never split an escape from the character it escapes.
            if (i + n < quoted.size() && quoted.at(i + n - 1) == '\\') ++n;
            pieces << '"' + quoted.mid(i, n) + '"';
            i += n;
        } while (i < quoted.size());
    } else {
        // "%" and the apostrophe are not in the list and so get encoded; the first starts an
        // escape, the second separates the charset from the value.
        const QByteArray encoded = v.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
        qsizetype i = 0;
        while (i < encoded.size()) {
            qsizetype n = std::min<qsizetype>(kPiece, encoded.size() - i);
            // A "%XX" stays whole.
            if (i + n < encoded.size()) {
                // With "%" at offset 47 the piece ends after 47 characters, at offset 46 after 46;
                // one at 45 fits whole.
                if (encoded.at(i + n - 1) == '%')
                    n -= 1;
                else if (encoded.at(i + n - 2) == '%')
                    n -= 2;
            }
            pieces << encoded.mid(i, n);
            i += n;
        }
        // Only the first piece names the charset; the language between the apostrophes is left
        // empty.
        pieces[0] = "UTF-8''" + pieces[0];
    }
    if (pieces.size() == 1) return QByteArray(name) + (extended ? "*=" : "=") + pieces[0];
    QByteArray out;
    for (int k = 0; k < pieces.size(); ++k) {
        if (k > 0) out += ";\r\n ";
        // Gives filename*0="..." and filename*1="..." for plain text, filename*0*=UTF-8''... and
        // filename*1*=... for encoded.
        out += QByteArray(name) + '*' + QByteArray::number(k) + (extended ? "*=" : "=") + pieces[k];
    }
    return out;
}

QByteArray DotStuffed(const QByteArray& source)
{
    QByteArray out;
    out.reserve(source.size() + 16);
    // The first byte counts as a line start too. A line of a single "." would otherwise end the
    // message in SMTP; it goes out as "..".
    bool lineStart = true;
    for (const char c : source) {
        if (lineStart && c == '.') out += '.';
        out += c;
        lineStart = c == '\n';
    }
    return out;
}

}  // namespace Mime

}  // namespace platform
