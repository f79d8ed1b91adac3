// The message's address headers: an encoded word may stand for a display name, never for
// an address.

#include "platform/EmailMessage.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

namespace {

using platform::EmailMessage;

// Returns the first header line of that name, name included and line end left off, or an empty
// array when the message has none.
QByteArray headerLine(const QByteArray& source, const QByteArray& name)
{
    // The line break in front ties the match to the start of a line, so that asking for "To" can't
    // find the end of a header such as "Reply-To".
    const qsizetype at = source.indexOf("\r\n" + name + ": ");
    if (at < 0) return {};
    return source.mid(at + 2, source.indexOf("\r\n", at + 2) - at - 2);
}

// Each row goes through both FromAddress and AddRecipient, so the sender and the recipient headers
// are held to the same form.
TEST(EmailMessageHeaders, AnAddressGoesAsItIsAndOnlyADisplayNameIsEncoded)
{
    const struct {
        const char* address;
        const char* header;
    } cases[] = {
        {"me@x.example", "me@x.example"},
        {"j\xc3\xbcrgen@ex\xc3\xa4mple.de", "j\xc3\xbcrgen@ex\xc3\xa4mple.de"},
        {"J\xc3\xbcrgen M\xc3\xbcller <j@x.example>", "=?UTF-8?B?SsO8cmdlbiBNw7xsbGVy?= <j@x.example>"},
        {"Plain Name <p@x.example>", "Plain Name <p@x.example>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EmailMessage m;
        m.FromAddress = QString::fromUtf8(c.address);
        m.AddRecipient(QString::fromUtf8(c.address));
        const QByteArray source = m.Source();
        EXPECT_EQ(headerLine(source, "From"), "From: " + QByteArray(c.header));
        EXPECT_EQ(headerLine(source, "To"), "To: " + QByteArray(c.header));
    }
}

}  // namespace
