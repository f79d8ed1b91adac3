#pragma once
// MgrWindow: the message manager. A channel list and the chosen channel's messages (or the
// queued voice reminders), retitled and described in place, searched, played with its own
// player, moved between channels, deleted and sent on. It stands in for the recorder window
// while it is open.

#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/EditField.h"
#include "platform/FolderItem.h"
#include "platform/ListBox.h"
#include "platform/MoviePlayer.h"
#include "platform/Picture.h"
#include "platform/PopupMenu.h"
#include "platform/Rectangle.h"
#include "platform/Slider.h"
#include "platform/StaticText.h"
#include "platform/Timer.h"
#include "recorder/skin/ccCanvas.h"

#include <QList>
#include <QRect>
#include <QWidget>

#include <functional>

class MgrWindow : public QWidget {
public:
    MgrWindow();
    ~MgrWindow() override;

    // ---- Window properties
    float TSize = 0;
    int channelPointer = 0;
    int messagePointer = 0;
    int DragRow = -1;
    QList<int> DragRows;
    bool Paused = false;
    bool EQMode = false;
    double SliderPosition = 0;
    bool WindowResizing = false;
    int MMchannel = 0;
    int MMrecordingNumber = 0;
    double MgrMessageTime = 0;
    // The search scope chosen last (1: every channel), kept apart from the pop-up's face.
    int SearchScope = 0;

    // ---- Controls, in creation order
    ccCanvas DWCanvas{this};
    platform::StaticText DisplayText{this, QStringLiteral(":")};
    platform::StaticText MgrSliderTime{this, QStringLiteral("00:00:00")};
    platform::StaticText LogoText{this, QStringLiteral("X")};
    platform::Canvas DisplayToggle{this};
    platform::Canvas EQ{this};
    platform::Canvas VolumeMeter{this};
    ccCanvas SliderBar{this};
    platform::Rectangle ChannelRectangle1{this};
    platform::Rectangle ChannelRectangle2{this};
    platform::ListBox ChannelList{this, 2};
    ccCanvas ChannelHeaderCanvas{this};
    platform::Rectangle MessageRectangle1{this};
    platform::Rectangle MessageRectangle2{this};
    platform::ListBox MessageList{this, 7};
    platform::Canvas RewindButton{this};
    ccCanvas PlayButton{this};
    platform::Canvas ForwardButton{this};
    platform::PopupMenu SearchPopupMenu{this, {QStringLiteral("$")}};
    platform::Canvas searchCanvas{this};
    platform::EditField SearchEditField{this};
    platform::MoviePlayer MgrPlayer;
    platform::Timer DisplayTimer{100};
    platform::StaticText TotalsTextShadow{this, QStringLiteral("0 recordings, 0 MB ")};
    platform::StaticText TotalsText{this, QStringLiteral("0 recordings, 0 MB ")};
    platform::BevelButton Clearbutton{this, QString(QChar(0x25CA))};
    platform::Timer SearchTimer{1000};
    platform::BevelButton InfoButton{this, QStringLiteral("i")};
    platform::BevelButton DeleteButton{this};
    platform::StaticText SearchTextShadow{this, QStringLiteral("Search")};
    platform::StaticText SearchText{this, QStringLiteral("Search")};
    platform::Timer DragTimer{250};
    ccCanvas DWCanvasCap{this};
    ccCanvas SendButton{this};
    platform::Canvas DragCanvas{this};
    platform::Slider Balance{this, -128, 127, 0};
    platform::StaticText WindowText6{this, QStringLiteral("L")};
    platform::StaticText WindowText7{this, QStringLiteral("R")};
    platform::Slider ZBVolume{this, 0, 256, 256};
    platform::StaticText WindowText1{this, QStringLiteral("L")};
    platform::StaticText WindowText2{this, QStringLiteral("R")};
    platform::StaticText SendTextShadow{this, QStringLiteral("Send")};
    platform::StaticText SendText{this, QStringLiteral("Send")};
    platform::Canvas SpeakerSoftCanvas{this};
    platform::Canvas SpeakerLoudCanvas{this};

    // ---- Channel list
    void ChannelList_Open();
    void ChannelList_Change();
    void ChannelList_DoubleClick();
    void ChannelList_CellAction(int row, int column);
    bool ChannelList_KeyDown(const platform::Key&) { return true; }
    bool ChannelList_SortColumn(int) { return true; }
    bool ChannelList_CellBackgroundPaint(platform::Graphics& g, int row, int column);
    bool ChannelList_CellTextPaint(platform::Graphics& g, int row, int column, int x, int y);
    void ChannelList_MouseMove(int x, int y);
    void ChannelList_MouseExit();
    void ChannelHeaderCanvas_Open();

    // ---- Message list
    void MessageList_Open();
    void MessageList_Change();
    void MessageList_DoubleClick();
    bool MessageList_CellClick(int row, int column, int x, int y);
    void MessageList_CellAction(int row, int column);
    bool MessageList_KeyDown(const platform::Key&) { return true; }
    bool MessageList_SortColumn(int) { return true; }
    bool MessageList_HeaderPressed(int) { return true; }
    bool MessageList_CellBackgroundPaint(platform::Graphics& g, int row, int column);
    bool MessageList_CellTextPaint(platform::Graphics& g, int row, int column, int x, int y);
    void MessageList_MouseMove(int x, int y);

    // ---- Search
    bool SearchPopupMenu_MouseDown();
    void SearchPopupMenu_Change();
    bool SearchEditField_KeyDown(const platform::Key& key);
    void SearchTimer_Action();
    // Chooses a scope as the pop-up does (0: the shown channel, 1: every channel).
    void ChooseSearchScope(int index);

    // ---- Buttons and the rest of the window's handlers
    void PlayButton_MouseUp(int x, int y);
    // The previous (false) and next (true) controls' release.
    void Step(bool forward);
    void DWCanvas_Open();
    void SliderBar_Open();
    void SliderBar_MouseDrag(int x, int y);
    void DisplayToggle_Press(bool pressed);
    void DisplayToggle_MouseUp();
    QStringList AtMenu_Open();
    void AtMenu_Action(const QString& item);
    void SendButton_MouseUp();
    void InfoButton_Action();
    void DeleteButton_Action();
    void Clearbutton_Action();
    void DragTimer_Action();
    void DisplayTimer_Action();
    void MgrPlayer_Play();
    void MgrPlayer_Stop();
    void ZBVolume_ValueChanged();
    void Balance_ValueChanged();

    // ---- Operations
    void UpdateMessageList();
    void UpdateCounters();
    void SetToolTips();
    void RefreshMessageList();
    void UpdateEQMeters();
    void InitWindow();
    void DeleteReminders();
    void PlayMessage();
    void ClearMMicon();
    void DeleteMessages();
    void MoveMessages();

    // Shows the manager (the implicit instance), closes it, and its selected row.
    static void ShowManager();
    static void CloseManager();
    static bool IsOpen();
    static int SelectedRow();
    // The open manager, or nullptr (never creates one).
    static MgrWindow* Instance() { return sInstance; }

    // The file names of the selected rows' messages, or, on the reminders row, the rows'
    // queued copies.
    QStringList SelectedFileNames() const;
    bool RemindersShown() const;

    // Tests: the screen top a window drag stops at, and the wait before an in-place edit.
    static inline int EditWaitMs = 333;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void Layout();
    void CreateControls();
    void Event_Open();
    void Event_Close();
    void anchor(QWidget* w, int left, int top, int width, int height, const char* locks);
    void editTitleOrDescription(int row, int column);
    QString messageTitleCell(int message) const;
    bool searchShownChannel(const QString& t);
    void drawThumb(int x);
    void afterRemoval(int channel);
    void visitFiles(const QList<int>& rows,
                    const std::function<void(int row, int message, const QString& name, platform::FolderItem& file)>& visit);
    void insertInNameOrder(int channel, const QStringList& fields);
    void searchAllChannels(const QString& t);

    struct Anchored {
        QWidget* widget;
        QRect rect;
        bool left, top, right, bottom;
    };
    QList<Anchored> mAnchored;
    platform::Timer mEditWait{333};
    int mEditRow = -1, mEditColumn = -1;
    bool mEditWasSelected = false;
    bool mOpened = false;
    bool mClosed = false;
    QPoint mPressGlobal;
    platform::Picture mTrack;
    bool mMeterFailed = false;
    static inline MgrWindow* sInstance = nullptr;
};
