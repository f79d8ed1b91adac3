#pragma once
// Property lists on libplist, in process (no program runs): the conversion of a binary
// property list file into its XML form.

#include <QByteArray>
#include <QString>

namespace platform::PropertyList {

// How deep a list's arrays and dictionaries may nest; real ones stay far below. libplist
// converts recursively, so a deeper list is refused before it sees the bytes.
inline constexpr int kMaxNesting = 64;

// The XML form of the binary property list in bytes, into xml. Returns an empty text on
// success, else what went wrong (without a file name).
QString BinaryToXml(const QByteArray& bytes, QByteArray& xml);

// Writes the XML form of the binary property list in sourcePath to destinationPath
// (replacing it). Returns an empty text on success, else what went wrong.
QString ConvertBinaryToXml(const QString& sourcePath, const QString& destinationPath);

}  // namespace platform::PropertyList
