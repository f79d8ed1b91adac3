#pragma once
// StickyWindow: one voice sticky, a small floating note. Its header is a picture showing the
// voice state, with the voice, fold and delete spots and the title; below it the styled note.
// It records and plays its own voice through the engine's grabber, stores its data with its
// recording (until it has one, in a note file of its own) when it closes and about two
// seconds after each change, and is deleted from its header.

#include "stickies/StickyModule.h"

#include "platform/EditField.h"
#include "platform/FolderItem.h"
#include "platform/FloatingBorderlessWindow.h"
#include "platform/MoviePlayer.h"
#include "platform/Picture.h"
#include "platform/StyledTextField.h"
#include "platform/Timer.h"

#include <QString>
#include <QStringList>

class StickyWindow : public platform::FloatingBorderlessWindow {
public:
    StickyWindow();
    ~StickyWindow() override;

    static constexpr int kWidth = 222;
    static constexpr int kMinHeight = 27;
    static constexpr int kMaxHeight = 200;
    int MinHeight() const { return kMinHeight; }
    int MaxHeight() const { return kMaxHeight; }
    int Left() const { return x(); }
    int Top() const { return y(); }
    int Height() const { return height(); }
    int Width() const { return width(); }
    void SetLeft(int l) { move(l, y()); }
    void SetTop(int t) { move(x(), t); }
    void SetHeight(int h);

    // The four header states, each one of the project's pictures.
    static platform::Picture HeaderOff();     // idle, with a recording
    static platform::Picture HeaderOn();      // playing
    static platform::Picture HeaderRecOff();  // awaiting a recording
    static platform::Picture HeaderRecOn();   // recording
    void SetBackdrop(const platform::Picture& p);

    QColor StickyColor;
    QString StickyMessageFilename;
    // The file that keeps the note while the sticky has no recording ("" while there is none).
    QString StickyNoteFilename;
    int FirstL = 0, FirstT = 0, FirstX = 0, FirstY = 0;
    bool DeleteStickyFlag = false;
    QString StickyDate;
    bool StickyRecordingNeeded = false;
    int FindTextPosition = 0;
    QString BeforeImageText;
    QString BeforeImageStyleData;
    bool DeleteMessage = false;
    QStringList UndoBuffer;
    int CurrentFontIndex = 0;
    QString StickyTitle;

    platform::StyledTextField StickyEditField;
    platform::EditField StickyTitleField;
    platform::MoviePlayer StickyPlayer;
    platform::Timer IdleTimer;
    // Single shot, restarted by every change: the changes reach the file once typing stops.
    platform::Timer CommitTimer;
    static constexpr int kCommitDelayMs = 2000;

    void RecordSticky();
    void StopRecordingSticky();
    void SaveStickyInfo();
    void ApplyShortMask() {}
    void SetToolTips();
    void ApplyTallMask() {}
    void DeleteSticky();
    void PlaySticky();
    // Whether the sticky has a recording of its own to play (it does not wait for one).
    bool HasRecording() const { return !StickyRecordingNeeded && !StickyMessageFilename.isEmpty(); }

    void IdleTimer_Action();
    void CommitTimer_Action();
    // A change of the note, title, colour or place: committed once changes stop.
    void StickyChanged();
    void StickyPlayer_Play();
    void StickyPlayer_Stop();

    // The title editor: shown with the title, and its end (Return).
    void StartTitleEditing();
    // Reads the stored data into the note, colour and place (the restore).
    void ReadStickyInfo();

    // A movie sticky's record must fit one user-data text.
    bool RecordFits() const;

    // ---- Editing: the menus' commands on this sticky, its one-level undo, find
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    void SetUndoBuffer();
    void UndoRedo();
    bool FindText(const QString& find);
    // The search from a 1-based position (0 and 1: the note's start); beep when not found.
    bool FindFrom(const QString& find, int position, bool beepWhenNotFound = true);
    bool Expanded() const { return Height() > MinHeight() + 1; }

    void EditUndo_Action() { UndoRedo(); }
    void EditRedo_Action() { UndoRedo(); }
    void EditCut_Action();
    void EditCopy_Action();
    void EditPaste_Action();
    void EditClear_Action();
    void EditSelectAll_Action();
    void EditFindFind_Action();
    void EditFindNext_Action();
    void StickiesStyle_Action(const QString& style);   // "Plain", "Bold", "Italic", "Underline"
    void StickiesFontFont_Action(int index);
    void StickiesFormatSizeSize_Action(int index);
    void StickiesFormatTextColor_Action();
    void StickiesTitleSticky_Action();

protected:
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_MouseMove(int x, int y) override;
    void Event_MouseEnter() override { SetToolTips(); }
    void Event_Activate() override;
    void Event_Paint(platform::Graphics& g) override;
    void Event_Open() override;
    void Event_Close() override;
    bool Event_CancelClose(bool appQuitting) override;
    void Event_Moved() override { StickyChanged(); }
    void resizeEvent(QResizeEvent* e) override;

private:
    void noteChanged();
    // Writes the label and takes the snapshot: the state before a change.
    void recordUndo(const QString& label);
    bool noteKeyDown(QKeyEvent* e);
    bool titleKeyDown(const platform::Key& k);
    void commitTitle();
    void noteContextMenu(const QPoint& screenPos);
    // Set while a dialog or menu of ours has the focus, until the note gets it back.
    bool mKeepFocusSnapshot = false;
    // The undo record as it was before the change being made: a change taken back takes
    // its record back too.
    QStringList mPriorUndo;
    bool mPriorUndoValid = false;
    bool isMovie() const;
    platform::FolderItem recordingFile() const;
    // The note as it was after its last accepted change.
    QString mGoodText;
    QString mGoodStyle;
    int mGoodCursor = 0;
    bool mRestoring = false;
    // Stores the sticky under that title; false when nothing could be stored.
    bool storeStickyInfo(const QString& title);
    // The last store failed and said so (a full disk, a file that refused the write).
    bool mStoreFailed = false;
    // What the quit stored, or tried to: the close that follows need not store it again.
    QString mQuitStored;
    // Names the note's own file for that title; false when there is nothing to keep.
    bool placeNoteFile(const QString& title);
    // The note's own file goes once a recording holds the note.
    void dropNoteFile();
    // The styled-text file of the note: the note's own file, or a recording's companion.
    QString companionName() const;
    // The note, its styles, colour and place as the window shows them.
    StickyModule::StickyData shownData() const;
    // The title and record the file holds, as last stored or read.
    QString storedForm(const QString& title) const;
    QString mStored;
};
