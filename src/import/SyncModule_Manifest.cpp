// An older backup's manifest: the decoded and converted "Manifest.plist", the backup file
// names listed for the mobile editions, and the offset table of a binary property list.

#include "import/SyncModule.h"

#include "platform/Application.h"
#include "platform/MessageDialog.h"
#include "platform/RuntimeException.h"


namespace SyncModule {

namespace {

// Turns the backup's Manifest.plist into searchable XML and collects backup file names from it.
// The Base64 text of its Data value is decoded into a temporary file, converted, and kept in the
// shared ManifestData, which ExtractZBFilenamesFromManifest then searches for one bundle id,
// adding what it finds to zbFileNames. The conversion therefore has to succeed before names are
// extracted, and it needs currentBackupFolder and tmpFolder set beforehand. GetBinaryOffsets
// stands apart from this path: it fills the shared Offsets from whatever device it is given.
void alert(const char* text) { platform::MessageDialog::SimpleAlert(QString::fromUtf8(text)); }

// The Base64 text of the manifest's "Data" value.
QByteArray dataValue(const QByteArray& manifest)
{
    // InStr counts positions from 1 and gives 0 for no match, whereas mid counts from 0; the
    // arithmetic below converts between the two.
    const qsizetype key = InStr(manifest, "<key>Data</key>");
    if (key == 0) return {};
    // The search starts at the key, so a data element standing before it is passed over.
    const qsizetype open = InStr(manifest, "<data>", key);
    if (open == 0) return {};
    // Index just past the six characters of the opening tag. For
    // "<key>Data</key><data>QUJD</data>" open is 16, from is 21 and close is 26, so mid(21, 4)
    // yields "QUJD".
    const qsizetype from = open - 1 + 6;
    const qsizetype close = InStr(manifest, "</data>", from + 1);
    // Without a closing tag, everything up to the end of the text is taken.
    return close == 0 ? manifest.mid(from) : manifest.mid(from, close - 1 - from);
}

// Each step feeds the next through a file in tmpFolder, and the first failure ends the chain.
// ManifestData is assigned only at the very end, so a failed run leaves its former value in place.
bool convertManifest()
{
    LogProgress(QStringLiteral("Purging temporary data"));
    // Has to come before the files below are written: a converted manifest left from an earlier
    // run could otherwise pass the existence test further down.
    PurgeTmpFolder();
    LogProgress(QStringLiteral("Extracting iTunes directives"));
    const platform::FolderItem manifest = currentBackupFolder.Child(QStringLiteral("Manifest.plist"));
    if (manifest.IsNil() || !manifest.Exists()) {
        LogEvent(QStringLiteral("iTunes backup Manifest not found"));
        alert("Unable to locate the iTunes App Backup Sync directive. Zembrolt iP recordings import cannot continue.");
        return false;
    }
    LogEvent(QStringLiteral("iTunes backup Manifest found"));
    // A manifest that cannot be read is handled like one without a Data value: both give empty
    // text, which goes on through decoding to the converter.
    const QByteArray base64 = dataValue(ReadWholeFile(manifest).value_or(QByteArray()));
    LogEvent(QStringLiteral("Manifest XML <data> extracted"));
    LogProgress(QStringLiteral("Decoding iTunes directives"));
    // By default fromBase64 skips characters outside the Base64 alphabet, so the line breaks and
    // indentation of the XML need no stripping.
    const QByteArray decoded = QByteArray::fromBase64(base64);
    LogEvent(QStringLiteral("Extracted Manifest XML <data> decoded"));

    platform::FolderItem decodedFile = tmpFolder.Child(QStringLiteral("Manifest_decoded_data.plist"));
    if (decodedFile.IsNil() || !decodedFile.ReplaceWith(decoded)) {
        LogEvent(QStringLiteral("Unable to save decoded Manifest XML <data>"));
        alert("Unable to save iTunes Backup Sync data");
        return false;
    }
    LogEvent(QStringLiteral("Decoded Manifest XML <data> saved"));

    LogProgress(QStringLiteral("Converting iTunes directives"));
    const platform::FolderItem converted = tmpFolder.Child(QStringLiteral("Manifest_converted.plist"));
    // A nil destination skips the conversion and is caught by the next test, which logs and
    // returns false without an alert.
    if (!converted.IsNil() && !ConvertBPListToXMLPlist(decodedFile, converted)) {
        alert("Unable to convert iTunes App Backup Sync directives. Zembrolt iP recordings sync/import cannot continue.");
        return false;
    }
    // Tested even after a reported success, because the converter's empty result does not show
    // that a file was written.
    if (converted.IsNil() || !converted.Exists()) {
        LogEvent(QStringLiteral("Nonexistent converted manifest file"));
        return false;
    }
    const auto text = ReadWholeFile(converted);
    if (!text) {
        LogEvent(QStringLiteral("nil ti"));
        return false;
    }
    ManifestData = *text;
    return true;
}

}  // namespace

// Turns a platform::RuntimeException from any step into an alert and false; exceptions of other
// types still reach the caller.
bool ConvertiPhoneBackupManifest()
{
    try {
        return convertManifest();
    } catch (const platform::RuntimeException&) {
        alert("oops");
        return false;
    }
}

// Adds to zbFileNames without clearing it or dropping duplicates, so calls for several bundle ids
// gather their names in one list. Returns nothing: a missing id or an empty list shows only in the
// log.
void ExtractZBFilenamesFromManifest(const QString& bundleId)
{
    LogProgress(QStringLiteral("Locating Zembrolt iP sandbox items"));
    const ManifestNames found = ReadManifestNames(ManifestData, bundleId.toUtf8());
    LogEvent(QStringLiteral("   zbAppPointer = ") + QString::number(found.appPointer));
    // Zero stands for not found, as with InStr; the other positions are logged only once the id
    // has been found.
    if (found.appPointer == 0) {
        LogEvent(QStringLiteral("'") + bundleId + QStringLiteral("' not found in iTunes manifest data"));
        return;
    }
    LogEvent(QStringLiteral("'") + bundleId + QStringLiteral("' found in iTunes manifest data"));
    LogEvent(QStringLiteral("   nextAppPointer = ") + QString::number(found.nextAppPointer));
    LogEvent(QStringLiteral("   zbFilesPointer = ") + QString::number(found.filesPointer));
    LogEvent(QStringLiteral("   zbFilesArrayStartOffset = ") + QString::number(found.arrayStart));
    LogEvent(QStringLiteral("   zbFilesArrayEndOffset = ") + QString::number(found.arrayEnd));
    if (found.names.isEmpty()) {
        LogEvent(QStringLiteral("zbFiles = \"\""));
        return;
    }
    const QString count = QString::number(found.names.size());
    LogEvent(count + QStringLiteral("'") + bundleId + QStringLiteral("' file names found"));
    LogEvent(QStringLiteral("------------"));
    for (const QString& entry : found.names) {
        zbFileNames.append(entry);
        LogEvent(entry);
        platform::Application::YieldToBackgroundTask();
    }
    LogEvent(QStringLiteral("------------"));
    LogEvent(count + QStringLiteral("'") + bundleId + QStringLiteral("' file names extracted"));
}

// Offsets ends up either complete or empty. It is cleared first, so neither early return leaves
// the table of a previously read file behind.
void GetBinaryOffsets(QIODevice& bs)
{
    Offsets.clear();
    // The yield function is handed over as a callback for ReadOffsetTable to use. The result is
    // not const, so that its offsets can be moved out at the end.
    OffsetTable t = ReadOffsetTable(bs, &platform::Application::YieldToBackgroundTask);
    LogEvent(QStringLiteral("trailer length = ") + QString::number(t.trailerBytes));
    if (!t.trailerRead) return;
    LogEvent(QStringLiteral("Offsets size is ") + QString::number(t.offsetSize) + QStringLiteral(" bytes"));
    LogEvent(QStringLiteral("Object Refs are ") + QString::number(t.refSize) + QStringLiteral(" bytes"));
    LogEvent(QStringLiteral("There are ") + QString::number(t.objectCount) + QStringLiteral(" objects in the file"));
    LogEvent(QStringLiteral("The top object is at ") + QString::number(t.topObject));
    LogEvent(QStringLiteral("The offset table is at offset ") + QString::number(t.tableOffset));
    // A table cut short is dropped as a whole, and the log gets the byte counts read and expected.
    if (!t.tableWhole) {
        LogEvent(QStringLiteral("rawOffsetTable read ") + QString::number(t.tableBytesRead) + QStringLiteral(" expected ") +
                 QString::number(t.tableBytesExpected) + QLatin1Char('\n'));
        return;
    }
    LogEvent(QStringLiteral("rawOffsetTable size is ") + QString::number(t.tableBytesRead));
    // Moved rather than copied; t.offsets must not be used after this.
    Offsets = std::move(t.offsets);
}

}  // namespace SyncModule
