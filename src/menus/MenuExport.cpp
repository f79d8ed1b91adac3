/*
 * Finds the recording file to export, asks where its copy should go and makes the copy, with an
 * alert when that cannot be done. ExportMessage runs the steps in order: ExportSource picks the
 * file, the save dialog supplies a path, and ExportCopy does the copying. A nil source or an empty
 * path ends the command silently.
 */
#include "menus/MenuExport.h"

#include "core/GlobalModule.h"
#include "menus/MenuCalls.h"
#include "platform/MessageDialog.h"
#include "platform/SaveFileDialog.h"
#include "recording/RecordingModule.h"

#include <QCoreApplication>

#include <cerrno>

#include <filesystem>

namespace Menus {

namespace {

void refuse(const QString& text, const platform::FolderItem& file)
{
    platform::MessageDialog::SimpleAlert(text.arg(file.Name()));
}

bool sameFile(const platform::FolderItem& a, const platform::FolderItem& b)
{
    std::error_code ec;
    const std::filesystem::path pa(a.NativePath().toStdString()), pb(b.NativePath().toStdString());
    // The path test covers what equivalent() cannot settle: it gives false with an error code when
    // a path does not exist. "/a/./b.wav" and "/a/b.wav" still count as one file, while links to
    // one existing file are caught by equivalent().
    return std::filesystem::equivalent(pa, pb, ec) || pa.lexically_normal() == pb.lexically_normal();
}

}  // namespace

platform::FolderItem ExportSource()
{
    if (!GlobalModule::ZBMgrWindowOpen) return RecordingModule::ActiveRecordingFile;
    const int row = Calls().ManagerSelectedRow();
    if (row < 0) return {};
    const int channel = Calls().ManagerChannel();
    QString name;
    if (channel == GlobalModule::MaxChannel + 1) {
        name = Calls().ManagerReminderFile(row);
    } else if (channel >= 1 && channel <= RecordingModule::RecordingsArray.Ubound(1) &&
               row + 1 <= RecordingModule::MessagesInChannel[channel] &&
               row + 1 <= RecordingModule::RecordingsArray.Ubound(2)) {
        // Manager rows count from 0 and messages from 1, so row 2 of channel 3 reads entry (3, 3,
        // 1). The bounds tests above must come first.
        name = RecordingModule::RecordingsArray(channel, row + 1, 1);
    }
    // A row beyond the bounds and a blank entry both end here as nil.
    if (name.isEmpty()) return {};
    return RecordingModule::RecordingsFolder.Child(name);
}

bool ExportCopy(const platform::FolderItem& source, const platform::FolderItem& target)
{
    if (sameFile(source, target)) {
        refuse(QStringLiteral("\u201C%1\u201D is the message itself and cannot be replaced by its copy."), target);
        return false;
    }
    // Complete or not at all: a failed copy never leaves half a file in the user's place,
    // and the file it was to replace stays as it was.
    platform::FolderItem from = source;
    const bool ok = from.IsRegularFile() && from.CopyFileOver(target);
    if (!ok) {
        // A source that is not a regular file was not copied, so it has no copy error to report;
        // ENOENT stands for it.
        const int code = from.IsRegularFile() ? from.LastErrorCode() : ENOENT;
        // A folder or a FIFO where the copy was to go is named as such.
        const bool notAFile = (code == EISDIR || code == EINVAL) && target.Exists() && !target.IsRegularFile() &&
                              !target.IsAlias();
        const QString why = notAFile ? platform::FolderItem::OpenFailureText(code) : platform::FolderItem::ErrorText(code);
        platform::MessageDialog::SimpleAlert(
            QStringLiteral("\u201C%1\u201D could not be exported: %2.").arg(source.Name(), why));
    }
    return ok;
}

void ExportMessage()
{
    const platform::FolderItem source = ExportSource();
    if (!source) return;
    const QString chosen = platform::SaveFileDialog::Ask(source.Name());
    if (chosen.isEmpty()) return;
    ExportCopy(source, platform::FolderItem(chosen));
}

}  // namespace Menus
