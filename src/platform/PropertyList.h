#pragma once
// Property lists on libplist, in process (no program runs): the conversion of a binary
// property list file into its XML form.

#include <QString>

namespace platform::PropertyList {

// Writes the XML form of the binary property list in sourcePath to destinationPath
// (replacing it). Returns an empty text on success, else what went wrong.
QString ConvertBinaryToXml(const QString& sourcePath, const QString& destinationPath);

}  // namespace platform::PropertyList
