#pragma once
// PreferencesWindow: the global settings in the controls of four tabs (Interface,
// Recording, Voice e-mail, Stickies). It shows copies of the settings; OK writes them back
// and stores the preferences file, Cancel keeps them as they were. One instance at a time.

#include "platform/CheckBox.h"
#include "platform/EditField.h"
#include "platform/GroupBox.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "platform/Separator.h"
#include "platform/Slider.h"
#include "platform/StaticText.h"
#include "platform/TabPanel.h"

#include <QWidget>

#include <map>
#include <memory>

class PreferencesWindow : public QWidget {
public:
    enum Page { InterfacePage = 0, RecordingPage = 1, VoiceEmailPage = 2, StickiesPage = 3 };

    // The window, created (loaded, centred and shown on its first page) when none is open;
    // an open window is returned unchanged.
    static PreferencesWindow& Reach();
    // Edit > Preferences…: reaches the window and brings it to the front.
    static void ShowFromMenu();
    // Reaches the window and switches it to a page, keeping what was typed in it.
    static void ShowOnTab(int page);
    // The open window, or nullptr.
    static PreferencesWindow* Instance();

    // Controls outside the pages.
    platform::TabPanel PrefsPanel;
    platform::PushButton CancelButton;
    platform::PushButton SaveButton;
    platform::RadioButton UploadeMailRadio;

    // Interface
    platform::StaticText InterfaceSettingsText;
    platform::Separator InterfaceSettingsSeparator;
    platform::StaticText PreferredInterfaceText;
    platform::PopupMenu InterfaceMenu;
    platform::CheckBox WindowPeekOn;
    platform::CheckBox ChannelNumberingOn;
    platform::CheckBox MessageNumberingOn;
    platform::CheckBox ToolTipsOff;
    platform::CheckBox ConfirmDeletionOn;
    platform::CheckBox WarnOnRecord;
    platform::CheckBox DockEQOn;
    platform::CheckBox AppleMenubarItemOff;
    platform::StaticText AlertVolumeText;
    platform::Slider BeepVolumeSlider;
    platform::StaticText AlertVolumeSettingsText;

    // Recording
    platform::EditField RecordingsFolderEditFIeld;
    platform::PushButton DefaultRecordingsFolderButton;
    platform::GroupBox RecordingFormatGroupBox;
    platform::PopupMenu RecordingFormatPopup;

    // Voice e-mail
    platform::StaticText OutgoingEmailSetupText;
    platform::Separator OutgoingEmailSetupSeparator;
    platform::StaticText eMailClientText;
    platform::PopupMenu eMailClientPopUp;
    platform::StaticText MessagePaletteText;
    platform::GroupBox eMailGroupBox;
    platform::EditField PasswordField;
    platform::EditField eMailAddressField;
    platform::StaticText senderExampleText;
    platform::EditField SMTPServerField;
    platform::StaticText smtpExampleText;
    platform::PushButton AdvancedSMTPSettings;
    platform::StaticText AdvancedSMTPSettingsText;
    platform::EditField SMTPPortField;
    platform::EditField UsernameField;
    platform::StaticText AdvancedUsernameText;
    platform::PushButton HelpButton;

    // Stickies
    platform::StaticText StickiesSettingsText;
    platform::Separator StickiesSettingsSeparator;
    platform::PopupMenu FontPopUp;
    platform::PopupMenu FontSizePopUp;
    platform::PopupMenu ColorPopUp;

    // Control arrays, by index.
    platform::EditField& ChannelField(int i) { return *mChannelFields.at(i); }
    platform::StaticText& StaticTexts(int i) { return *mStaticTexts.at(i); }
    platform::GroupBox& GroupBoxes(int i) { return *mGroupBoxes.at(i); }
    platform::Separator& Separators(int i) { return *mSeparators.at(i); }
    platform::StaticText& eMailSettingsTexts(int i) { return *mEMailSettingsTexts.at(i); }

    // Handlers.
    void Event_Open();
    void SaveButton_Action();
    void CancelButton_Action();
    void InterfaceMenu_Open();
    void InterfaceMenu_Change();
    void AppleMenubarItemOff_Open();
    void BeepVolumeSlider_ValueChanged();
    bool ChannelField_KeyDown(int index, const platform::Key& key);
    void RecordingsFolderEditFIeld_Open();
    void DefaultRecordingsFolderButton_Action();
    void RecordingFormatPopup_Open();
    void eMailClientPopUp_Open();
    void eMailClientPopUp_Change();
    void eMailGroupBox_Open();
    void AdvancedSMTPSettingsText_Open();
    void AdvancedSMTPSettings_Action();
    void HelpButton_Action();
    void UploadeMailRadio_Open();

    // The lines of the path display: the path split after every "/", a line growing only
    // while it stays shorter than lineMeasure - 5 characters; lines end in CR.
    static QString BrokenPath(const QString& path, int lineMeasure);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    PreferencesWindow();
    void declareArrays();
    void place();
    void setProperties();
    void connectHandlers();
    void runOpenHandlers();
    void fitTexts();
    void fitHeading(platform::StaticText& heading, platform::Separator& line);
    void closeWindow();

    std::map<int, std::unique_ptr<platform::EditField>> mChannelFields;
    std::map<int, std::unique_ptr<platform::StaticText>> mStaticTexts;
    std::map<int, std::unique_ptr<platform::GroupBox>> mGroupBoxes;
    std::map<int, std::unique_ptr<platform::Separator>> mSeparators;
    std::map<int, std::unique_ptr<platform::StaticText>> mEMailSettingsTexts;
    bool mClosing = false;
};
