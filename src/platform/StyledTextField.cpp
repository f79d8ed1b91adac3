/*
 * Edits text whose styling can be read out as runs of family, size, bold, italic, underline and
 * colour, and turned into a compact string. StyleData encodes what Runs finds in the document;
 * SetTextAndStyle goes the other way, decoding the string and laying each run over freshly
 * inserted text. Run positions count a line break as one character, so a style string belongs to
 * the exact text it was made from. Callbacks are offered keys, pasted text and committed input
 * method text before the editor acts on them.
 */
#include "platform/StyledTextField.h"

#include "platform/FolderItem.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

#include <QInputMethodEvent>

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

const QString kDataTag = QStringLiteral("ZBS1");
const QByteArray kFileTag = "ZBSTYLED1\n";

// The counterpart of styleOf. Each property is set outright, the off states too, so nothing is
// left to the document's defaults. The run's position plays no part.
QTextCharFormat formatOf(const StyleRun& r)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{r.family});
    f.setFontPointSize(r.size);
    f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(r.italic);
    f.setFontUnderline(r.underline);
    f.setForeground(r.color);
    return f;
}

}  // namespace

StyledTextField::StyledTextField(QWidget* parent) : Control<QTextEdit>(parent)
{
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(2);
    setCurrentCharFormat(defaultFormat());
    // The callback is looked up at each signal, so it can be set or replaced after construction.
    // It also runs for changes made by the program, including pure style changes, since Qt emits
    // textChanged for formatting too.
    QObject::connect(this, &QTextEdit::textChanged, this, [this] {
        if (TextChange) TextChange();
    });
}

QTextCharFormat StyledTextField::defaultFormat() const
{
    StyleRun r;
    r.family = mFamily;
    r.size = mPoints;
    r.color = mColor;
    return formatOf(r);
}

// Characters already in the field keep the formats they were inserted with; only an empty field
// takes the new style for what is typed next. The stored values also serve styleOf as a fallback.
void StyledTextField::SetDefaultStyle(const QString& family, double points, const QColor& color)
{
    mFamily = family;
    mPoints = points;
    mColor = color;
    QFont f = font();
    f.setFamilies({family});
    f.setPointSizeF(points);
    document()->setDefaultFont(f);
    if (document()->isEmpty()) setCurrentCharFormat(defaultFormat());
}

void StyledTextField::SetBackColor(const QColor& c)
{
    mBack = c;
    QPalette p = palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    setPalette(p);
    viewport()->update();
}

QString StyledTextField::Text() const { return toPlainText(); }

void StyledTextField::SetText(const QString& text) { SetTextAndStyle(text, QString()); }

// Returns false when style data was given but could not be used; the text still goes in, wholly in
// the default style. Empty style data also fails to decode, yet counts as success because no
// styling was asked for.
bool StyledTextField::SetTextAndStyle(const QString& given, const QString& styleData)
{
    QString text = given;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(13), QChar(10));
    QList<StyleRun> runs;
    bool ours = DecodeStyleData(styleData, &runs);
    // Checked after the line ends are made uniform, since that can shorten the text. One bad run
    // rejects them all: for "abc", a run at 2 of length 2 ends at 4, past the size of 3.
    for (const StyleRun& r : runs)
        if (r.start < 0 || r.length < 0 || r.start + r.length > text.size()) ours = false;
    clear();
    setCurrentCharFormat(defaultFormat());
    QTextCursor c(document());
    c.insertText(text, defaultFormat());
    if (ours) {
        for (const StyleRun& r : runs) {
            c.setPosition(r.start);
            c.setPosition(r.start + r.length, QTextCursor::KeepAnchor);
            c.setCharFormat(formatOf(r));
        }
    }
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    return ours || styleData.isEmpty();
}

// A paragraph break lies in no fragment, so a run ends there even if the style goes on: "ab", a
// newline and "cd" in one style give a run at 0 of length 2 and another at 3 of length 2.
QList<StyleRun> StyledTextField::Runs() const
{
    QList<StyleRun> runs;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid()) continue;
            StyleRun r = styleOf(frag.charFormat());
            r.start = frag.position();
            r.length = frag.length();
            if (!runs.isEmpty()) {
                StyleRun& last = runs.last();
                // The probe borrows the earlier run's position, so that only the style can make
                // the comparison fail. Neighbouring fragments that look alike as runs are joined
                // this way.
                StyleRun probe = r;
                probe.start = last.start;
                probe.length = last.length;
                if (last.start + last.length == r.start && probe == last) {
                    last.length += r.length;
                    continue;
                }
            }
            runs << r;
        }
    }
    return runs;
}

QString StyledTextField::StyleData() const { return EncodeStyleData(Runs()); }

// A bold 12 point black run over the first five characters in the family Serif gives
// "ZBS1;0,5,Serif,12,b,000000". The letter p stands in when no flag is set, so that field is not
// left empty. The colour is written without its alpha.
QString StyledTextField::EncodeStyleData(const QList<StyleRun>& runs)
{
    QString out = kDataTag;
    for (const StyleRun& r : runs) {
        QString flags;
        if (r.bold) flags += QLatin1Char('b');
        if (r.italic) flags += QLatin1Char('i');
        if (r.underline) flags += QLatin1Char('u');
        if (flags.isEmpty()) flags = QStringLiteral("p");
        out += QStringLiteral(";%1,%2,%3,%4,%5,%6")
                   .arg(r.start)
                   .arg(r.length)
                   .arg(QString::fromLatin1(QUrl::toPercentEncoding(r.family)))
                   .arg(QString::number(r.size))
                   .arg(flags)
                   .arg(r.color.name(QColor::HexRgb).mid(1));
    }
    return out;
}

// On failure the list may still hold the runs read before the bad one, so callers must go by the
// return value. The tag alone is valid and means no runs. Positions are not checked here, as the
// text is not known.
bool StyledTextField::DecodeStyleData(const QString& data, QList<StyleRun>* runs)
{
    runs->clear();
    const QStringList parts = data.split(QLatin1Char(';'));
    if (parts.value(0) != kDataTag) return false;
    for (int i = 1; i < parts.size(); ++i) {
        const QStringList f = parts[i].split(QLatin1Char(','));
        if (f.size() != 6) return false;
        StyleRun r;
        bool ok1 = false, ok2 = false, ok3 = false;
        r.start = f[0].toInt(&ok1);
        r.length = f[1].toInt(&ok2);
        r.family = QUrl::fromPercentEncoding(f[2].toLatin1());
        r.size = f[3].toDouble(&ok3);
        r.bold = f[4].contains(QLatin1Char('b'));
        r.italic = f[4].contains(QLatin1Char('i'));
        r.underline = f[4].contains(QLatin1Char('u'));
        r.color = QColor(QLatin1Char('#') + f[5]);
        if (!ok1 || !ok2 || !ok3 || !r.color.isValid() || r.size <= 0) return false;
        *runs << r;
    }
    return true;
}

int StyledTextField::SelStart() const { return textCursor().selectionStart(); }
int StyledTextField::SelLength() const { return textCursor().selectionEnd() - textCursor().selectionStart(); }
QString StyledTextField::SelText() const
{
    // Qt separates selected paragraphs with U+2029, while Text() gives newlines.
    return textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// Values out of range are clamped rather than refused: in a text of 10 characters, start 8 with
// length 5 selects the last 2.
void StyledTextField::SetSelection(int start, int length)
{
    const int size = int(Text().size());
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    QTextCursor c(document());
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

// The change is made on an empty format, so merging touches only the properties it sets: turning
// on bold keeps the families and colours of a mixed selection. Merging into the current format
// makes it apply to text typed next, which is the whole effect when nothing is selected.
void StyledTextField::mergeOnSelection(const std::function<void(QTextCharFormat&)>& change)
{
    QTextCharFormat f;
    change(f);
    QTextCursor c = textCursor();
    if (c.hasSelection()) c.mergeCharFormat(f);
    mergeCurrentCharFormat(f);
}

void StyledTextField::SetSelFamily(const QString& family)
{
    mergeOnSelection([&](QTextCharFormat& f) { f.setFontFamilies(QStringList{family}); });
}
void StyledTextField::SetSelSize(double points)
{
    mergeOnSelection([&](QTextCharFormat& f) { f.setFontPointSize(points); });
}
void StyledTextField::SetSelBold(bool on)
{
    mergeOnSelection([&](QTextCharFormat& f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
}
void StyledTextField::SetSelItalic(bool on)
{
    mergeOnSelection([&](QTextCharFormat& f) { f.setFontItalic(on); });
}
void StyledTextField::SetSelUnderline(bool on)
{
    mergeOnSelection([&](QTextCharFormat& f) { f.setFontUnderline(on); });
}
void StyledTextField::SetSelPlain()
{
    mergeOnSelection([&](QTextCharFormat& f) {
        f.setFontWeight(QFont::Normal);
        f.setFontItalic(false);
        f.setFontUnderline(false);
    });
}
void StyledTextField::SetSelColor(const QColor& color)
{
    mergeOnSelection([&](QTextCharFormat& f) { f.setForeground(color); });
}

StyleRun StyledTextField::SelStyle() const
{
    QTextCursor c = textCursor();
    QTextCharFormat f = currentCharFormat();
    if (c.hasSelection()) {
        QTextCursor at(document());
        // A cursor reports the format of the character before it, hence the step of one: for a
        // selection starting at 4, position 5 describes its first character. A mixed selection is
        // thus reported by its first character alone.
        at.setPosition(c.selectionStart() + 1);
        f = at.charFormat();
    }
    return styleOf(f);
}

// Properties the format lacks are filled from the default style. Weights above bold are reported
// simply as bold, so a heavier weight does not survive a round trip through runs.
StyleRun StyledTextField::styleOf(const QTextCharFormat& f) const
{
    StyleRun r;
    const QStringList families = f.fontFamilies().toStringList();
    r.family = families.isEmpty() ? mFamily : families.first();
    r.size = f.fontPointSize() > 0 ? f.fontPointSize() : mPoints;
    r.bold = f.fontWeight() >= QFont::Bold;
    r.italic = f.fontItalic();
    r.underline = f.fontUnderline();
    r.color = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : mColor;
    return r;
}

void StyledTextField::ReplaceSelection(const QString& text)
{
    // textCursor returns a copy. Inserting replaces its selection and leaves it behind the new
    // text, and setting it back moves the visible caret there.
    QTextCursor c = textCursor();
    c.insertText(text);
    setTextCursor(c);
}

// The file is the tag line, one line of style data, then the text as UTF-8. The style data must
// hold no newline, since loading takes the first one after the tag as its end. The result is the
// error code FolderItem reports.
int StyledTextField::SaveStyledFile(const QString& path, const QString& text, const QString& styleData)
{
    // Replaced whole or not at all: a full disk keeps the earlier file, a link is not followed.
    FolderItem file(path);
    file.ReplaceWith(kFileTag + styleData.toLatin1() + '\n' + text.toUtf8());
    return file.LastErrorCode();
}

// Returns false only when nothing could be read, leaving both outputs untouched. A file without
// the tag is taken as plain text with no style data. A tagged file whose style line has no end
// yields empty text and still returns true.
bool StyledTextField::LoadStyledFile(const QString& path, QString* text, QString* styleData)
{
    const std::optional<QByteArray> read = FolderItem::ReadRegular(path, kMaxStyledFileSize);
    if (!read) return false;
    const QByteArray& bytes = *read;
    styleData->clear();
    if (!bytes.startsWith(kFileTag)) {
        *text = QString::fromUtf8(bytes);
        return true;
    }
    // The tag itself ends in a newline, so the search has to start behind it.
    const qsizetype lineEnd = bytes.indexOf('\n', kFileTag.size());
    if (lineEnd < 0) {
        text->clear();
        return true;
    }
    *styleData = QString::fromLatin1(bytes.mid(kFileTag.size(), lineEnd - kFileTag.size()));
    *text = QString::fromUtf8(bytes.mid(lineEnd + 1));
    return true;
}

void StyledTextField::CopySelection()
{
    if (textCursor().hasSelection()) QGuiApplication::clipboard()->setText(SelText());
}

QString StyledTextField::ClipboardText() { return QGuiApplication::clipboard()->text(); }

void StyledTextField::focusInEvent(QFocusEvent* e)
{
    // Stored first, so the reason is already up to date when GotFocus runs.
    mFocusReason = e->reason();
    QTextEdit::focusInEvent(e);
    if (GotFocus) GotFocus();
}

void StyledTextField::focusOutEvent(QFocusEvent* e)
{
    QTextEdit::focusOutEvent(e);
    if (LostFocus) LostFocus();
}

void StyledTextField::keyPressEvent(QKeyEvent* e)
{
    // A handler that returns true consumes the key, and the editor never sees it.
    if (KeyDown && KeyDown(e)) return;
    QTextEdit::keyPressEvent(e);
}

// Qt calls this for both paste and drop. When TextArrives returns true it has dealt with the text,
// and nothing is inserted here.
void StyledTextField::insertFromMimeData(const QMimeData* source)
{
    if (TextArrives && source && source->hasText() && TextArrives(source->text())) return;
    if (source && source->hasText()) {
        // Plain text only, in the style at the caret.
        textCursor().insertText(source->text());
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

void StyledTextField::inputMethodEvent(QInputMethodEvent* e)
{
    // Only finished text is offered: while a composition is still open the preedit string is not
    // empty, and the event goes to QTextEdit. If TextArrives takes the text, the base class is
    // skipped so that it is not inserted as well.
    if (TextArrives && !e->commitString().isEmpty() && e->preeditString().isEmpty() && TextArrives(e->commitString())) {
        e->accept();
        return;
    }
    QTextEdit::inputMethodEvent(e);
}

}  // namespace platform
