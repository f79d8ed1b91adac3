/*
 * Runs the preferences window from creation to close. The constructor builds the controls, places
 * and styles them, connects the handlers and then loads the current settings, mostly from
 * GlobalModule and StickyModule. Edits stay in the controls until OK copies them to those modules,
 * stores the preferences and asks the affected windows to refresh through PreferencesCallOuts. Two
 * controls act earlier: the interface menu applies its choice at once, and the volume slider
 * previews its value on the High sound, which Cancel sets back. Both buttons end in closeWindow,
 * which frees the single-instance pointer so that the next request builds a new window.
 */
#include "preferences/PreferencesWindow.h"

#include "core/GlobalModule.h"
#include "platform/Fonts.h"
#include "platform/Shell.h"
#include "platform/Sound.h"
#include "platform/SpecialFolder.h"
#include "platform/Windows.h"
#include "preferences/PreferencesCallOuts.h"
#include "recording/RecordingModule.h"
#include "stickies/StickyModule.h"
#include "texts/LocalizationModule.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <charconv>
#include <cmath>

using namespace LocalizationModule;
using platform::EditField;
using platform::StaticText;

namespace {

// Becomes null by itself when the window is deleted, so Reach and Instance do not hand out a
// dangling pointer. closeWindow clears it earlier still, before the deletion takes place.
QPointer<PreferencesWindow> gInstance;

// The names themselves are stored in GlobalModule::PreferredInterFace and compared with it, so
// changing a spelling here makes a stored choice unknown. Row 0 is what the menu shows for an
// unknown name.
const QStringList kInterfaces = {"Rodaz", "ZA2", "Plix", "R Avazevazo"};
// The row number, not the name, is stored as GlobalModule::VoiceMail. Inserting or reordering rows
// would change the meaning of stored settings and would also move the row that kClientZembrolt
// points to.
const QStringList kMailClients = {"None", "OS X Mail", "AOL", "Entourage", "Eudora", "Outlook Express", "Zembrolt"};
// The size is stored as a number and looked up here by its text, so each row must be a plain whole
// number.
const QStringList kFontSizes = {"8", "9", "10", "11", "12", "14", "16", "18",
                                "20", "24", "28", "32", "36", "40", "48", "64"};
constexpr int kDeclaredFontSizeRow = 4;  // "12"
// Row of "Zembrolt" in kMailClients, counting from "None" as 0. The server fields are shown for
// this row alone.
constexpr int kClientZembrolt = 6;
// Longest name, in characters, for channels 1 to 10; channel 11 has the larger limit below.
constexpr int kChannelLimit = 14;
constexpr int kImportChannelLimit = 19;

// The whole number a text begins with ("25x" is 25); 0 when it begins with none or the
// number does not fit.
int leadingInteger(const QString& text)
{
    const QByteArray s = text.toLatin1();
    int value = 0;
    // from_chars skips no blanks and takes no plus sign, so " 25" and "+25" both give 0, while
    // "-5" gives -5. On overflow ec is set and the result is 0 as well.
    const auto [end, ec] = std::from_chars(s.constData(), s.constData() + s.size(), value);
    return ec == std::errc() && end != s.constData() ? value : 0;
}

// Tab, CR and LF would break the preferences line (or a mail header made from it).
bool storableCharacter(QChar c) { return c != QLatin1Char('\t') && c != QChar(13) && c != QChar(10); }

// Installs the filter on one field: storableCharacter judges a single character, and a refusal is
// answered with a beep.
void refuseCharacters(EditField& field)
{
    field.AcceptsCharacter = storableCharacter;
    field.Refused = [](const QString&) { platform::Sound::Beep(); };
}

// Row order matters: OK stores the row number as StickyDefaultColorNumber and uses the same number
// as the index into StickyModule::StickyColors.
QStringList colourNames() { return {ksYellow(), ksBlue(), ksGreen(), ksPink(), ksPurple(), ksGray()}; }

}  // namespace

// ---- Reaching the window

PreferencesWindow& PreferencesWindow::Reach()
{
    // The window is created with new and has no parent, since WA_DeleteOnClose makes Qt delete it
    // after it closes. The constructor already loads and shows it, so callers get a window that is
    // ready to use.
    if (!gInstance) gInstance = new PreferencesWindow();
    return *gInstance;
}

void PreferencesWindow::ShowFromMenu() { platform::Windows::BringToFront(&Reach()); }

// The page number follows the Page enum, for example 2 for the voice e-mail page. Unlike
// ShowFromMenu, this does not call BringToFront.
void PreferencesWindow::ShowOnTab(int page) { Reach().PrefsPanel.SetValue(page); }

PreferencesWindow* PreferencesWindow::Instance() { return gInstance; }

// ---- Creation: the controls in declaration order, their Open handlers, then Event_Open

PreferencesWindow::PreferencesWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      PrefsPanel(this, {ksPWInterface(), ksPWRecordingChannels(), ksPWVoiceeMail(), ksPWStickies()}),
      CancelButton(this, kbCancel()),
      SaveButton(this, kbOK()),
      UploadeMailRadio(this, QStringLiteral("Upload voicemail to server and send link in message")),
      InterfaceSettingsText(PrefsPanel.Page(InterfacePage), ksPWInterfaceSettings()),
      InterfaceSettingsSeparator(PrefsPanel.Page(InterfacePage)),
      PreferredInterfaceText(PrefsPanel.Page(InterfacePage), ksPWPreferredInterface()),
      InterfaceMenu(PrefsPanel.Page(InterfacePage), kInterfaces),
      WindowPeekOn(PrefsPanel.Page(InterfacePage), ksPWWindowPeek()),
      ChannelNumberingOn(PrefsPanel.Page(InterfacePage), ksPWChannelNumbering()),
      MessageNumberingOn(PrefsPanel.Page(InterfacePage), ksPWMessageNumbering()),
      ToolTipsOff(PrefsPanel.Page(InterfacePage), ksPWTooltips()),
      ConfirmDeletionOn(PrefsPanel.Page(InterfacePage), ksPWConfirmDeletion()),
      WarnOnRecord(PrefsPanel.Page(InterfacePage), ksPWWarnonrecord()),
      DockEQOn(PrefsPanel.Page(InterfacePage), QStringLiteral("Display EQ in Dock during playback")),
      AppleMenubarItemOff(PrefsPanel.Page(InterfacePage), QStringLiteral("Turn off Zembrolt in menu bar")),
      AlertVolumeText(PrefsPanel.Page(InterfacePage), ksPWAlertVolume()),
      BeepVolumeSlider(PrefsPanel.Page(InterfacePage), 0, 100, 50),
      AlertVolumeSettingsText(PrefsPanel.Page(InterfacePage), ksPWAlertVolumeSettings()),
      RecordingsFolderEditFIeld(PrefsPanel.Page(RecordingPage), EditField::Kind::MultiLine),
      DefaultRecordingsFolderButton(PrefsPanel.Page(RecordingPage), ksPWShowLocation()),
      RecordingFormatGroupBox(PrefsPanel.Page(RecordingPage), ksPWRecordingFormat()),
      RecordingFormatPopup(&RecordingFormatGroupBox,
                           {QStringLiteral("Wave Audio"), QStringLiteral("QuickTime (.mov)"), QStringLiteral("WAVE Audio (.wav)")}),
      OutgoingEmailSetupText(PrefsPanel.Page(VoiceEmailPage), ksPWOutGoingEmail()),
      OutgoingEmailSetupSeparator(PrefsPanel.Page(VoiceEmailPage)),
      eMailClientText(PrefsPanel.Page(VoiceEmailPage), ksPWeMailClient()),
      eMailClientPopUp(PrefsPanel.Page(VoiceEmailPage)),
      MessagePaletteText(PrefsPanel.Page(VoiceEmailPage),
                         QStringLiteral("Use the Message Palette to drag messages to other clients.")),
      eMailGroupBox(PrefsPanel.Page(VoiceEmailPage)),
      PasswordField(&eMailGroupBox, EditField::Kind::Masked),
      eMailAddressField(PrefsPanel.Page(VoiceEmailPage)),
      senderExampleText(PrefsPanel.Page(VoiceEmailPage), QStringLiteral("you@example.com")),
      SMTPServerField(PrefsPanel.Page(VoiceEmailPage)),
      smtpExampleText(PrefsPanel.Page(VoiceEmailPage), QStringLiteral("smtp.example.com")),
      AdvancedSMTPSettings(PrefsPanel.Page(VoiceEmailPage), ksPWSMTPSettings()),
      AdvancedSMTPSettingsText(PrefsPanel.Page(VoiceEmailPage), ksPWSMTPPort()),
      SMTPPortField(PrefsPanel.Page(VoiceEmailPage)),
      UsernameField(PrefsPanel.Page(VoiceEmailPage)),
      AdvancedUsernameText(PrefsPanel.Page(VoiceEmailPage), ksPWeMailEnterUsername()),
      HelpButton(PrefsPanel.Page(VoiceEmailPage), ksPWHelp()),
      StickiesSettingsText(PrefsPanel.Page(StickiesPage), ksPWStickiesSettings()),
      StickiesSettingsSeparator(PrefsPanel.Page(StickiesPage)),
      FontPopUp(PrefsPanel.Page(StickiesPage)),
      FontSizePopUp(PrefsPanel.Page(StickiesPage), kFontSizes),
      ColorPopUp(PrefsPanel.Page(StickiesPage), colourNames())
{
    // The controls are members that also have Qt parents. Each is declared after its parent in the
    // header, so the parent exists when the control is built, and the control is destroyed first
    // and leaves the parent's child list. Reordering the members could make a parent delete a
    // member object.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ksPWPreferences());
    setFixedSize(416, 439);
    // The order of these steps matters. The array controls must exist first, because the later
    // steps reach them through accessors that throw for a missing index. Styling comes before the
    // Open handlers, since these measure headings in their final fonts and show a text that
    // styling hides. Event_Open comes last and unlocks the channel fields that setProperties
    // locked.
    declareArrays();
    place();
    setProperties();
    connectHandlers();
    runOpenHandlers();
    fitTexts();
    Event_Open();
    show();
}

// Creates the controls that are reached by number. They live in maps because the numbers have
// gaps, such as separators 1 and 7 with nothing between them.
void PreferencesWindow::declareArrays()
{
    QWidget* recording = PrefsPanel.Page(RecordingPage);
    QWidget* stickies = PrefsPanel.Page(StickiesPage);
    mSeparators[1] = std::make_unique<platform::Separator>(PrefsPanel.Page(InterfacePage));
    mSeparators[7] = std::make_unique<platform::Separator>(PrefsPanel.Page(InterfacePage));
    mGroupBoxes[0] = std::make_unique<platform::GroupBox>(recording, ksPWChannelNames());
    mGroupBoxes[1] = std::make_unique<platform::GroupBox>(recording, ksPWRecordingsFolder());
    // The frames lie under everything declared on their page.
    mGroupBoxes[1]->lower();
    mGroupBoxes[0]->lower();
    // Gives the label number for each channel; slot 0 is a filler because channels count from 1.
    // Channel 2 gets label 13 and channel 6 gets label 9, so StaticTexts must not be indexed by
    // channel, while ChannelField must be.
    const int labels[12] = {0, 8, 13, 14, 15, 16, 9, 17, 18, 19, 20, 21};
    for (int ch = 1; ch <= 11; ++ch) {
        mStaticTexts[labels[ch]] = std::make_unique<StaticText>(recording, QString::number(ch));
        mChannelFields[ch] = std::make_unique<EditField>(recording);
    }
    // Labels 10, 11 and 12 belong to the stickies page: font, font size and colour, in that order.
    mStaticTexts[10] = std::make_unique<StaticText>(stickies, ksPWStickiesFont());
    mStaticTexts[12] = std::make_unique<StaticText>(stickies, ksPWStickiesColor());
    mStaticTexts[11] = std::make_unique<StaticText>(stickies, ksPWStickiesFontSize());
    mEMailSettingsTexts[0] = std::make_unique<StaticText>(PrefsPanel.Page(VoiceEmailPage), ksPWeMailAddress());
    mEMailSettingsTexts[1] = std::make_unique<StaticText>(PrefsPanel.Page(VoiceEmailPage), ksPWeMailServer());
}

// Window coordinates, as the layout gives them; each control converts them to its parent's.
void PreferencesWindow::place()
{
    struct At {
        QWidget* control;
        int left, top, width, height;
    };
    // The rows describe a window fixed at 416 by 439. SaveButton, for example, starts at 326 and
    // is 80 wide, so it ends at 406 and leaves a margin of 10. A new control needs a row here, or
    // it keeps its default geometry.
    const At table[] = {
        {&PrefsPanel, 11, 11, 396, 386},
        {&CancelButton, 234, 409, 80, 20},
        {&SaveButton, 326, 409, 80, 20},
        {&UploadeMailRadio, 21, 404, 168, 25},
        // Interface
        {&InterfaceSettingsText, 36, 47, 103, 20},
        {&InterfaceSettingsSeparator, 141, 58, 220, 4},
        {&PreferredInterfaceText, 60, 78, 121, 20},
        {&InterfaceMenu, 187, 76, 153, 18},
        {&Separators(1), 57, 109, 300, 4},
        {&WindowPeekOn, 60, 117, 317, 30},
        {&ChannelNumberingOn, 60, 148, 317, 20},
        {&MessageNumberingOn, 60, 171, 317, 20},
        {&ToolTipsOff, 60, 194, 317, 20},
        {&ConfirmDeletionOn, 60, 217, 317, 20},
        {&WarnOnRecord, 60, 240, 317, 20},
        {&DockEQOn, 60, 263, 317, 20},
        {&AppleMenubarItemOff, 60, 286, 317, 20},
        {&Separators(7), 57, 317, 300, 4},
        {&AlertVolumeText, 60, 331, 86, 20},
        {&BeepVolumeSlider, 163, 335, 170, 23},
        {&AlertVolumeSettingsText, 109, 361, 268, 17},
        // Recording
        {&GroupBoxes(0), 28, 49, 360, 160},
        {&StaticTexts(8), 43, 71, 22, 14},   {&ChannelField(1), 71, 72, 110, 18},
        {&StaticTexts(13), 43, 94, 22, 14},  {&ChannelField(2), 71, 94, 110, 18},
        {&StaticTexts(14), 43, 117, 22, 14}, {&ChannelField(3), 71, 117, 110, 18},
        {&StaticTexts(15), 43, 140, 22, 14}, {&ChannelField(4), 71, 140, 110, 18},
        {&StaticTexts(16), 43, 162, 22, 14}, {&ChannelField(5), 71, 162, 110, 18},
        {&StaticTexts(9), 195, 71, 22, 14},  {&ChannelField(6), 223, 72, 110, 18},
        {&StaticTexts(17), 195, 94, 22, 14}, {&ChannelField(7), 223, 94, 110, 18},
        {&StaticTexts(18), 195, 117, 22, 14}, {&ChannelField(8), 223, 117, 110, 18},
        {&StaticTexts(19), 195, 140, 22, 14}, {&ChannelField(9), 223, 140, 110, 18},
        {&StaticTexts(20), 195, 162, 22, 14}, {&ChannelField(10), 223, 162, 110, 18},
        {&StaticTexts(21), 125, 183, 22, 14}, {&ChannelField(11), 151, 184, 110, 18},
        {&GroupBoxes(1), 28, 221, 360, 80},
        {&RecordingsFolderEditFIeld, 58, 246, 311, 26},
        {&DefaultRecordingsFolderButton, 158, 274, 96, 18},
        {&RecordingFormatGroupBox, 28, 310, 360, 70},
        {&RecordingFormatPopup, 58, 339, 311, 22},
        // Voice e-mail
        {&OutgoingEmailSetupText, 36, 47, 124, 20},
        {&OutgoingEmailSetupSeparator, 161, 60, 210, 1},
        {&eMailClientText, 53, 82, 108, 20},
        {&eMailClientPopUp, 172, 80, 187, 20},
        {&MessagePaletteText, 99, 104, 265, 12},
        {&eMailGroupBox, 40, 124, 331, 223},
        {&PasswordField, 196, 303, 158, 19},
        {&eMailSettingsTexts(0), 46, 141, 145, 16},
        {&eMailAddressField, 196, 138, 158, 19},
        {&senderExampleText, 209, 156, 131, 12},
        {&SMTPServerField, 196, 177, 158, 19},
        {&smtpExampleText, 209, 195, 131, 12},
        {&AdvancedSMTPSettings, 95, 227, 221, 20},
        {&AdvancedSMTPSettingsText, 46, 260, 144, 63},
        {&SMTPPortField, 196, 259, 76, 19},
        {&UsernameField, 196, 283, 158, 19},
        {&AdvancedUsernameText, 53, 322, 304, 25},
        {&HelpButton, 337, 358, 54, 20},
        {&eMailSettingsTexts(1), 46, 174, 145, 46},
        // Stickies
        {&StickiesSettingsText, 36, 47, 99, 20},
        {&StickiesSettingsSeparator, 137, 58, 220, 4},
        {&FontPopUp, 160, 91, 195, 22},
        {&FontSizePopUp, 160, 134, 85, 22},
        {&ColorPopUp, 159, 177, 85, 22},
        {&StaticTexts(10), 41, 92, 110, 21},
        {&StaticTexts(12), 41, 178, 110, 20},
        {&StaticTexts(11), 41, 135, 110, 21},
    };
    // Runs while the controls still have the parents they were built with; eMailGroupBox adopts
    // several of them later, in runOpenHandlers.
    for (const At& a : table) platform::Controls::Place(a.control, a.left, a.top, a.width, a.height);
}

// Sets the fixed look and the starting state that does not depend on stored settings. The Open
// handlers and Event_Open change part of it afterwards, so a value set here is not necessarily
// what the user sees.
void PreferencesWindow::setProperties()
{
    using Align = StaticText::Align;
    SaveButton.SetDefault(true);
    UploadeMailRadio.SetTextSize(9);
    // Although hidden and disabled, this control still carries a value: UploadeMailRadio_Open
    // loads it and SaveButton_Action reads it.
    UploadeMailRadio.SetVisible(false);
    UploadeMailRadio.SetEnabled(false);

    for (StaticText* heading : {&InterfaceSettingsText, &OutgoingEmailSetupText, &StickiesSettingsText})
        heading->SetTextFont(QStringLiteral("Arial"), 12, true);
    BeepVolumeSlider.SetLineStep(1);
    BeepVolumeSlider.SetPageStep(20);
    BeepVolumeSlider.SetLiveScroll(false);
    AlertVolumeSettingsText.SetAlignment(Align::Center);

    for (int i : {0, 1}) GroupBoxes(i).SetTextSize(12);
    for (int ch = 1; ch <= 11; ++ch) {
        EditField& f = ChannelField(ch);
        // Channels 1 to 10 share one style. Channel 11 stands apart with smaller grey text and
        // room for 19 characters instead of 14.
        if (ch < 11) {
            f.SetTextFont(QStringLiteral("Arial"), 12);
            f.SetLimitText(kChannelLimit);
        } else {
            f.SetTextSize(10);
            f.SetTextColor(QColor(0x4C, 0x4C, 0x4C));
            f.SetLimitText(kImportChannelLimit);
        }
        // Declared read-only (and 2 to 10 disabled); the opening makes them editable.
        f.SetReadOnly(true);
        f.SetEnabled(ch == 1 || ch == 11);
        refuseCharacters(f);
    }
    // These are the numbers that declareArrays hands out for the eleven channel labels; the two
    // lists have to agree.
    for (int i : {8, 9, 13, 14, 15, 16, 17, 18, 19, 20, 21}) {
        StaticText& label = StaticTexts(i);
        label.SetTextSize(10);
        label.SetBold(true);
        label.SetAlignment(Align::Right);
    }
    RecordingsFolderEditFIeld.SetTextFont(QStringLiteral("Arial"), 10);
    RecordingsFolderEditFIeld.SetReadOnly(true);
    RecordingsFolderEditFIeld.SetScrollBars(false);
    RecordingsFolderEditFIeld.SetBorder(true);
    DefaultRecordingsFolderButton.SetTextSize(10);
    RecordingFormatGroupBox.SetTextSize(12);
    RecordingFormatPopup.SetTextSize(12);
    // Stays disabled, as nothing in this class enables it again, so the popup only displays a
    // format.
    RecordingFormatPopup.SetEnabled(false);
    RecordingFormatPopup.SetListIndexQuietly(0);

    eMailClientText.SetBold(true);
    eMailClientText.SetAlignment(Align::Right);
    eMailClientPopUp.SetTextFont(QStringLiteral("Arial"), 12);
    MessagePaletteText.SetTextFont(QStringLiteral("Arial"), 9);
    MessagePaletteText.SetMultiline(true);
    MessagePaletteText.SetVisible(false);
    eMailGroupBox.SetTextFont(QStringLiteral("Arial"), 12);
    for (EditField* f : {&PasswordField, &eMailAddressField, &SMTPServerField, &SMTPPortField, &UsernameField})
        f->SetTextFont(QStringLiteral("Microsoft Sans Serif"), 12);
    for (EditField* f : {&eMailAddressField, &SMTPServerField, &UsernameField}) refuseCharacters(*f);
    // These three fields and the two texts below start hidden together.
    // AdvancedSMTPSettings_Action inverts each control on its own, so all five must begin in the
    // same state, or some would disappear while others appear.
    for (EditField* f : {&PasswordField, &SMTPPortField, &UsernameField}) f->SetVisible(false);
    AdvancedSMTPSettingsText.SetVisible(false);
    AdvancedUsernameText.SetVisible(false);
    for (int i : {0, 1}) {
        eMailSettingsTexts(i).SetMultiline(true);
        eMailSettingsTexts(i).SetAlignment(Align::Right);
    }
    for (StaticText* example : {&senderExampleText, &smtpExampleText}) {
        example->SetTextFont(QStringLiteral("Arial"), 10, false, true);
        example->SetTextColor(QColor(0x66, 0x66, 0x66));
        example->SetMultiline(true);
        example->SetAlignment(Align::Center);
    }
    AdvancedSMTPSettingsText.SetMultiline(true);
    AdvancedSMTPSettingsText.SetAlignment(Align::Right);
    AdvancedUsernameText.SetTextFont(QStringLiteral("Arial"), 10);
    AdvancedUsernameText.SetTextColor(QColor(0x19, 0x19, 0x19));
    AdvancedUsernameText.SetMultiline(true);
    AdvancedUsernameText.SetAlignment(Align::Center);
    HelpButton.SetTextFont(QStringLiteral("Arial"), 11);

    for (platform::PopupMenu* p : {&FontPopUp, &FontSizePopUp, &ColorPopUp}) p->SetTextSize(12);
    // This row stays selected when the stored sticky size is not among the listed ones; see
    // Event_Open.
    FontSizePopUp.SetListIndexQuietly(kDeclaredFontSizeRow);
    ColorPopUp.SetListIndexQuietly(0);
    InterfaceMenu.SetListIndexQuietly(0);
    for (int i : {10, 11, 12}) {
        StaticTexts(i).SetTextSize(12);
        StaticTexts(i).SetAlignment(Align::Right);
    }
}

// The handlers capture this, which is sound because the controls are members and do not outlive
// the window. They are in place before any setting is loaded, so loading code has to reckon with
// them.
void PreferencesWindow::connectHandlers()
{
    SaveButton.Action = [this] { SaveButton_Action(); };
    CancelButton.Action = [this] { CancelButton_Action(); };
    InterfaceMenu.Change = [this] { InterfaceMenu_Change(); };
    BeepVolumeSlider.ValueChanged = [this] { BeepVolumeSlider_ValueChanged(); };
    // The channel number is captured by value, as the loop variable is gone by the time a key is
    // pressed. The handler gives the same answer for each channel: true for a carriage return and
    // false for other keys.
    for (int ch = 1; ch <= 11; ++ch)
        ChannelField(ch).KeyDown = [this, ch](const platform::Key& k) { return ChannelField_KeyDown(ch, k); };
    DefaultRecordingsFolderButton.Action = [this] { DefaultRecordingsFolderButton_Action(); };
    eMailClientPopUp.Change = [this] { eMailClientPopUp_Change(); };
    AdvancedSMTPSettings.Action = [this] { AdvancedSMTPSettings_Action(); };
    HelpButton.Action = [this] { HelpButton_Action(); };
}

// Loads what belongs to single controls; the check boxes, volume, channel names and sticky choices
// follow in Event_Open.
void PreferencesWindow::runOpenHandlers()
{
    UploadeMailRadio_Open();
    fitHeading(InterfaceSettingsText, InterfaceSettingsSeparator);
    InterfaceMenu_Open();
    AppleMenubarItemOff_Open();
    RecordingsFolderEditFIeld_Open();
    RecordingFormatPopup_Open();
    fitHeading(OutgoingEmailSetupText, OutgoingEmailSetupSeparator);
    eMailClientPopUp_Open();
    // setProperties hid this text; from here on it is shown whichever mail client is selected.
    MessagePaletteText.SetVisible(true);
    eMailGroupBox_Open();
    // The wait must come before the password is read. OK writes the content of this field back to
    // the setting, so a value read too early could replace the stored one.
    GlobalModule::WaitForStoredPasswords();
    PasswordField.SetText(GlobalModule::POPSMTPServerPassword);
    // PasswordField needs no such call, because it is constructed as a child of the group box.
    eMailGroupBox.Adopt(&eMailSettingsTexts(0));
    eMailGroupBox.Adopt(&eMailAddressField);
    eMailAddressField.SetText(GlobalModule::POPEmailAddress);
    eMailGroupBox.Adopt(&senderExampleText);
    eMailGroupBox.Adopt(&SMTPServerField);
    SMTPServerField.SetText(GlobalModule::POPSMTPServer);
    eMailGroupBox.Adopt(&smtpExampleText);
    eMailGroupBox.Adopt(&AdvancedSMTPSettings);
    AdvancedSMTPSettingsText_Open();
    SMTPPortField.SetText(QString::number(GlobalModule::POPSMTPServerPort));
    UsernameField.SetText(GlobalModule::POPSMTPServerUsername);
    eMailGroupBox.Adopt(&eMailSettingsTexts(1));
    fitHeading(StickiesSettingsText, StickiesSettingsSeparator);
}

// A translation longer than its place is drawn a little smaller rather than cut; the
// labels of one column keep one size.
void PreferencesWindow::fitTexts()
{
    // Lower limit for the labels and check boxes; the buttons may go one step further, to 9.
    constexpr int kSmallest = 10;
    for (StaticText* t : {&PreferredInterfaceText, &AlertVolumeText, &eMailClientText}) t->ShrinkTextToFit(kSmallest);
    for (platform::CheckBox* b : {&WindowPeekOn, &ChannelNumberingOn, &MessageNumberingOn, &ToolTipsOff, &ConfirmDeletionOn,
                                  &WarnOnRecord, &DockEQOn, &AppleMenubarItemOff})
        b->ShrinkTextToFit(kSmallest);
    for (platform::PushButton* b : {&CancelButton, &SaveButton, &DefaultRecordingsFolderButton, &AdvancedSMTPSettings, &HelpButton})
        b->ShrinkTextToFit(kSmallest - 1);
    const auto column = {&StaticTexts(10), &StaticTexts(11), &StaticTexts(12)};
    // Two passes are needed: the first shrinks each label separately and notes the smallest size,
    // the second gives that size to all three. If they come out at 12, 10 and 11, each ends at 10.
    QFont smallest = StaticTexts(10).TextFont();
    for (StaticText* t : column) {
        t->ShrinkTextToFit(kSmallest);
        if (t->TextFont().pixelSize() < smallest.pixelSize()) smallest = t->TextFont();
    }
    for (StaticText* t : column) t->SetTextSize(smallest.pixelSize());
}

// The heading takes the width of its text in its own font (rounded up, so nothing is
// clipped); its line starts 2 pixels after it and runs to the panel's width.
void PreferencesWindow::fitHeading(StaticText& heading, platform::Separator& line)
{
    // The width must be set first, as the line's start is worked out from it. With a heading at 36
    // whose text is 100 wide, the line starts at 138 and, in a panel 396 wide, gets 258. A text
    // 370 wide would give 396 - 408 = -12, so the width is held at 0 and the line is hidden.
    heading.SetWidth(platform::Fonts::TextWidth(heading.Text(), heading.TextFont()));
    const int left = heading.Left() + heading.Width() + 2;
    const int width = PrefsPanel.Width() - left;
    line.Place(left, line.Top(), std::max(0, width), line.Height());
    line.SetVisible(width > 0);
}

void PreferencesWindow::Event_Open()
{
    using namespace GlobalModule;
    const QRect screen = platform::Windows::MainScreen();
    // Centres the window, rounding down. On a 1440 by 900 screen it goes to 720 - 208 = 512 across
    // and to 450 - 219.5 = 230.5, hence 230, down.
    move(int(std::floor(screen.width() / 2.0 - width() / 2.0)), int(std::floor(screen.height() / 2.0 - height() / 2.0)));

    WindowPeekOn.SetValue(WindowPeek == 1);
    ChannelNumberingOn.SetValue(ChannelNumbering == 1);
    MessageNumberingOn.SetValue(MessageNumbering == 1);
    // This box and the menu bar box further down are worded as "off", so they are ticked when the
    // setting is 0; SaveButton_Action inverts them in the same way.
    ToolTipsOff.SetValue(ToolTips == 0);
    ConfirmDeletionOn.SetValue(ConfirmMessageDeletion == 1);
    WarnOnRecord.SetValue(WarnOnBackgroundRecord == 1);
    DockEQOn.SetValue(DockEQ == 1);
    AppleMenubarItemOff.SetValue(AppleMenuBar == 0);

    // ValueChanged is already connected at this point, and its handler plays the High sound.
    BeepVolumeSlider.SetValueQuietly(BeepVolume);

    // Only channels up to MaxChannel become editable; the fields above it stay read-only and
    // empty. MaxChannel must not exceed 11, the last field that declareArrays creates, because
    // ChannelField throws beyond that.
    for (int ch = 1; ch <= MaxChannel; ++ch) {
        EditField& f = ChannelField(ch);
        f.SetEnabled(true);
        f.SetReadOnly(false);
        f.SetText(ChannelName[ch]);
    }

    const QString font = StickyModule::StickyDefaultFont;
    QStringList families = platform::Fonts::InstalledFamilies();
    int fontRow = int(families.indexOf(font));
    // A font the desktop does not list stays the choice, so that OK keeps it.
    if (fontRow < 0 && !font.isEmpty()) {
        families << font;
        fontRow = int(families.size()) - 1;
    }
    FontPopUp.Fill(families, fontRow);

    // Without a match the row chosen in setProperties remains. A stored size of 13, for example,
    // shows as 12, and OK then stores 12.
    const int sizeRow = int(kFontSizes.indexOf(QString::number(StickyModule::StickyDefaultFontSize)));
    if (sizeRow >= 0) FontSizePopUp.SetListIndexQuietly(sizeRow);

    // The range test keeps a stored number without a row from being selected; row 0 stays in that
    // case.
    const int colour = StickyModule::StickyDefaultColorNumber;
    if (colour >= 0 && colour < ColorPopUp.ListCount()) ColorPopUp.SetListIndexQuietly(colour);
}

// ---- OK and Cancel

void PreferencesWindow::SaveButton_Action()
{
    using namespace GlobalModule;
    // Copies each control to its setting, then stores the preferences, then refreshes the open
    // windows. The refresh calls take no arguments, so the new values must be in the settings
    // before they run.
    auto& calls = PreferencesCallOuts::Calls();
    WindowPeek = WindowPeekOn.Value() ? 1 : 0;
    ToolTips = ToolTipsOff.Value() ? 0 : 1;
    ChannelNumbering = ChannelNumberingOn.Value() ? 1 : 0;
    MessageNumbering = MessageNumberingOn.Value() ? 1 : 0;
    ConfirmMessageDeletion = ConfirmDeletionOn.Value() ? 1 : 0;
    DockEQ = DockEQOn.Value() ? 1 : 0;
    // AppleMenubarItemOff_Open hides this box when AppleMenuBar is -1. Skipping a hidden box
    // preserves that -1, which would otherwise become 0 or 1. For a visible box one of the two
    // calls is made on each OK, whether or not the tick changed.
    if (AppleMenubarItemOff.Visible()) {
        if (AppleMenubarItemOff.Value()) {
            AppleMenuBar = 0;
            calls.CloseStatusItem();
        } else {
            AppleMenuBar = 1;
            calls.InitCocoaMenu();
        }
    }
    WarnOnBackgroundRecord = WarnOnRecord.Value() ? 1 : 0;
    BeepVolume = BeepVolumeSlider.Value();
    // The slider preview touched High alone, so the new volume is given to all three sounds here.
    for (const char* sound : {"Low", "High", "Swish"})
        platform::Sound::Project(QString::fromLatin1(sound)).SetVolume(BeepVolume);
    for (int ch = 1; ch <= MaxChannel; ++ch) ChannelName[ch] = ChannelField(ch).Text();
    // Writes 1 or leaves the setting as it is; an unselected radio does not reset it to 0.
    if (UploadeMailRadio.Value()) SendMailUsingServer = 1;
    VoiceMail = eMailClientPopUp.ListIndex();
    POPEmailAddress = eMailAddressField.Text();
    POPSMTPServer = SMTPServerField.Text();
    // Typed text is reduced to its leading number: "587x" is stored as 587, and an empty field as
    // 0.
    POPSMTPServerPort = leadingInteger(SMTPPortField.Text());
    POPSMTPServerUsername = UsernameField.Text();
    POPSMTPServerPassword = PasswordField.Text();
    StickyModule::StickyDefaultFont = FontPopUp.Text();
    StickyModule::StickyDefaultFontSize = leadingInteger(FontSizePopUp.Text());
    StickyModule::StickyDefaultColorNumber = ColorPopUp.ListIndex();
    StickyModule::StickyDefaultColor = StickyModule::StickyColors[ColorPopUp.ListIndex()];
    // Must follow all the assignments above, so that the stored preferences include them.
    PutPrefs();
    if (ZBWindowOpen) {
        calls.UpdateCounters();
        calls.RecorderSetToolTips();
    }
    if (ZBMgrWindowOpen) calls.ManagerSetToolTips();
    closeWindow();
}

void PreferencesWindow::CancelButton_Action()
{
    // Undoes the slider preview. BeepVolume still holds the volume from before, because only OK
    // assigns it, and High is the one sound that the slider changes.
    platform::Sound& high = platform::Sound::Project(QStringLiteral("High"));
    if (high.Volume() != GlobalModule::BeepVolume) high.SetVolume(GlobalModule::BeepVolume);
    closeWindow();
}

void PreferencesWindow::closeWindow()
{
    // close() calls closeEvent before it returns, so the flag has to be set first. Otherwise
    // closeEvent would take the close for one from the window system and run Cancel after an OK.
    mClosing = true;
    // Qt deletes the window only later, once control is back in the event loop. Clearing the
    // pointer now makes a Reach in the meantime create a new window instead of returning the
    // closing one.
    if (gInstance == this) gInstance = nullptr;
    close();
}

// The window has no close box: a close the window system asks for counts as Cancel.
void PreferencesWindow::closeEvent(QCloseEvent* e)
{
    // For a close from outside the flag is still false. CancelButton_Action then sets it through
    // closeWindow, so the nested close() does not run Cancel a second time.
    if (!mClosing) CancelButton_Action();
    e->accept();
}

// ---- Interface

void PreferencesWindow::InterfaceMenu_Open()
{
    const int row = int(kInterfaces.indexOf(GlobalModule::PreferredInterFace));
    // indexOf gives -1 for an unknown name, which becomes row 0. Only the display falls back; the
    // stored name is left alone here.
    InterfaceMenu.SetListIndexQuietly(std::max(0, row));
}

void PreferencesWindow::InterfaceMenu_Change()
{
    // Choosing the current interface again does nothing, which avoids a needless reload. A new
    // choice takes effect at once, without waiting for OK, and is stored before the call because
    // the call takes no argument.
    if (InterfaceMenu.Text() == GlobalModule::PreferredInterFace) return;
    GlobalModule::PreferredInterFace = InterfaceMenu.Text();
    PreferencesCallOuts::Calls().LoadPreferredInterface();
}

void PreferencesWindow::AppleMenubarItemOff_Open() { AppleMenubarItemOff.SetVisible(GlobalModule::AppleMenuBar != -1); }

void PreferencesWindow::BeepVolumeSlider_ValueChanged()
{
    // Lets the user hear the new volume. BeepVolume is left unchanged, so CancelButton_Action can
    // still restore the old one.
    platform::Sound& high = platform::Sound::Project(QStringLiteral("High"));
    high.SetVolume(BeepVolumeSlider.Value());
    high.Play();
}

// ---- Recording

bool PreferencesWindow::ChannelField_KeyDown(int, const platform::Key& key) { return key.Text == QString(QChar(13)); }

// The path must end in "/", because the last piece of the split is dropped unseen. With
// "/Users/ann/Documents/" and a measure of 20 the limit is 15: "/Users/ann/" reaches 11, and
// adding "Documents/" would make 21, so it starts a new line. A folder name longer than the limit
// is not split.
QString PreferencesWindow::BrokenPath(const QString& path, int lineMeasure)
{
    QStringList parts = path.split(QLatin1Char('/'));
    parts.removeLast();  // the empty text after the final "/"
    QString text;
    for (const QString& part : parts) {
        // Counts the characters after the last CR. Without a CR, lastIndexOf gives -1, the
        // subtraction takes away 0 and the whole text counts as the current line.
        const qsizetype lineLength = text.size() - (text.lastIndexOf(QChar(13)) + 1);
        if (lineLength + part.size() + 1 >= lineMeasure - 5) text += QChar(13);
        text += part + QLatin1Char('/');
    }
    return text;
}

void PreferencesWindow::RecordingsFolderEditFIeld_Open()
{
    platform::FolderItem folder = RecordingModule::RecordingsFolder;
    // With no recordings folder set, the default location is shown; it is not written back to
    // RecordingModule.
    if (folder.IsNil())
        folder = platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")).Child(QStringLiteral("Zembrolt Recordings"));
    QString path = QDir::cleanPath(folder.NativePath());
    // cleanPath strips a trailing slash, but BrokenPath relies on one to keep the last folder
    // name.
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    EditField& field = RecordingsFolderEditFIeld;
    field.SetText(path);
    // The path is put into the field first so that the characters per line are measured on the
    // real text at the field's right edge. The broken version then replaces it.
    const int measure = field.CharacterAt(field.Width(), 5);
    field.SetText(QString());
    field.SetText(BrokenPath(path, measure));
}

void PreferencesWindow::DefaultRecordingsFolderButton_Action()
{
    const QString zembrolt = platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")).NativePath();
    // canonicalFilePath resolves symbolic links but is empty when the folder does not exist. The
    // plain path is used then, so the open request still has a target and a failure reaches the
    // message below. The callback captures nothing from the window, so it does not depend on the
    // window still being open.
    const QString target = QFileInfo(zembrolt).canonicalFilePath();
    platform::Shell::OpenInDefaultApplication(target.isEmpty() ? zembrolt : target, [](const QString& failure) {
        if (!failure.isEmpty()) GlobalModule::ZBMsg(183);
    });
}

void PreferencesWindow::RecordingFormatPopup_Open()
{
    // Replaces the first of the three declared rows, "Wave Audio", with "QuickTime" and selects
    // it; the other two rows keep their places.
    RecordingFormatPopup.RemoveRow(0);
    RecordingFormatPopup.InsertRow(0, QStringLiteral("QuickTime"));
    RecordingFormatPopup.SetListIndexQuietly(0);
}

// ---- Voice e-mail

void PreferencesWindow::eMailClientPopUp_Open()
{
    const int client = GlobalModule::VoiceMail;
    // A number outside the rows shows "None", so OK stores 0.
    eMailClientPopUp.Fill(kMailClients, client >= 0 && client < kMailClients.size() ? client : 0);
}

void PreferencesWindow::eMailClientPopUp_Change()
{
    // Shows or hides the server settings as the choice changes. The choice itself is stored only
    // by OK, as VoiceMail.
    eMailGroupBox.SetVisible(eMailClientPopUp.ListIndex() == kClientZembrolt);
}

// Reads the setting rather than the popup. Both give the same result, since a number outside the
// rows is not 6 either.
void PreferencesWindow::eMailGroupBox_Open() { eMailGroupBox.SetVisible(GlobalModule::VoiceMail == kClientZembrolt); }

void PreferencesWindow::AdvancedSMTPSettingsText_Open()
{
    const QChar cr(13);
    // One text labels three fields, so its line breaks have to match their positions. The port
    // label is followed by an empty line, then come the user name and password labels on adjoining
    // lines, just as the fields stand at 259, 283 and 303.
    AdvancedSMTPSettingsText.SetText(ksPWSMTPPort() + ":" + cr + cr + ksPWUsername() + ":" + cr + ksPWPassword() + ":");
}

void PreferencesWindow::AdvancedSMTPSettings_Action()
{
    // Each control is inverted from its own current state, so a second press brings back the first
    // view. Hidden fields keep their text, and OK stores it whether they are shown or not.
    const auto flip = [](auto& control) { control.SetVisible(!control.Visible()); };
    flip(AdvancedSMTPSettingsText);
    flip(AdvancedUsernameText);
    flip(SMTPPortField);
    flip(UsernameField);
    flip(PasswordField);
}

void PreferencesWindow::HelpButton_Action() { PreferencesCallOuts::Calls().ShowSMTPHelpWindow(); }

void PreferencesWindow::UploadeMailRadio_Open() { UploadeMailRadio.SetValue(GlobalModule::SendMailUsingServer == 1); }
