#pragma once
// The About window: the product's name, icon and version, the ways to reach the maker (live
// links, opened on the press) and the credits, on three pages.

#include "help/PaintedCanvas.h"
#include "platform/Canvas.h"
#include "platform/EditField.h"
#include "platform/GroupBox.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/TabPanel.h"

#include <QWidget>

#include <functional>

class AboutWindow : public QWidget {
public:
    AboutWindow();

    platform::TabPanel TabPanel1;
    platform::GroupBox GroupBox1;
    platform::StaticText ZBWeb;
    platform::StaticText ContactText;
    platform::StaticText ZBeMail;
    PaintedCanvas ZBSupportCanvas;
    platform::StaticText VelmorishText;
    platform::StaticText VersionText;
    platform::StaticText TitleText;
    platform::EditField TextEditField;
    platform::Canvas Canvas1;
    platform::PushButton OKButton;
    platform::Canvas OstranaCanvas;
    platform::StaticText KeynoteText;

    // The one window: the open one, else a new one (hidden, on the About page).
    static AboutWindow& Instance();
    static void ShowWindow();

    // The texts its Open handlers set, from what they read.
    static QString VersionLine(const QString& longVersion);
    static QString CreditsText();
    static QString KeynoteLines();
    static QString LinkLabels();

    bool SupportHover() const { return mSupportHover; }
    // The link handlers, as the pointer and the press call them.
    void LinkEnter(platform::StaticText& link);
    void LinkExit(platform::StaticText& link);
    void ZBWeb_MouseDown();
    void ZBeMail_MouseDown();
    void ZBSupportCanvas_MouseDown();
    void ZBSupportCanvas_Paint(platform::Graphics& g);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool mSupportHover = false;
    bool mClosed = false;
};
