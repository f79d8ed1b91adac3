<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>LocalizationModule</name>
    <message>
        <source>english</source>
        <comment>ksLanguage</comment>
        <translation>german</translation>
    </message>
    <message>
        <source>File</source>
        <comment>kmFileFile</comment>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Edit</source>
        <comment>kmEditEdit</comment>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Tools</source>
        <comment>kmToolsTools</comment>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>Channel</source>
        <comment>kmChannelChannel</comment>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>Send</source>
        <comment>kmSendSend</comment>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Help</source>
        <comment>kmHelpHelp</comment>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Hide Interface</source>
        <comment>kmFileHideInterface</comment>
        <translation>Oberfläche ausblenden</translation>
    </message>
    <message>
        <source>Show Interface</source>
        <comment>kmFileShowInterface</comment>
        <translation>Oberfläche einblenden</translation>
    </message>
    <message>
        <source>Hide Stickies</source>
        <comment>kmFileHideStickies</comment>
        <translation>Haftnotizen ausblenden</translation>
    </message>
    <message>
        <source>Show Stickies</source>
        <comment>kmFileShowStickies</comment>
        <translation>Haftnotizen einblenden</translation>
    </message>
    <message>
        <source>Export Message</source>
        <comment>kmFileExportMessage</comment>
        <translation>Nachricht exportieren</translation>
    </message>
    <message>
        <source>Exit</source>
        <comment>kmFileExit</comment>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Preferences</source>
        <comment>kmEditPreferences</comment>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Sound Preferences</source>
        <comment>kmEditSoundPreferences</comment>
        <translation>Toneinstellungen</translation>
    </message>
    <message>
        <source>Microphone Settings</source>
        <comment>kmEditMicrophoneSettings</comment>
        <translation>Mikrofoneinstellungen</translation>
    </message>
    <message>
        <source>Voice Reminder...</source>
        <comment>kmToolsVoiceReminder</comment>
        <translation>Spracherinnerung...</translation>
    </message>
    <message>
        <source>Turn Volume Meter Off</source>
        <comment>kmToolsVolumeOff</comment>
        <translation>Pegelanzeige ausschalten</translation>
    </message>
    <message>
        <source>Turn Volume Meter On</source>
        <comment>kmToolsVolumeOn</comment>
        <translation>Pegelanzeige einschalten</translation>
    </message>
    <message>
        <source>Get Info</source>
        <comment>kmToolsGetInfo</comment>
        <translation>Informationen</translation>
    </message>
    <message>
        <source>Set Recording Time...</source>
        <comment>kmToolsSetRecording</comment>
        <translation>Aufnahmezeit einstellen...</translation>
    </message>
    <message>
        <source>New Sticky</source>
        <comment>kmToolsNewSticky</comment>
        <translation>Neue Haftnotiz</translation>
    </message>
    <message>
        <source>Cascade Stickies</source>
        <comment>kmToolsCascadeStickies</comment>
        <translation>Haftnotizen überlappend</translation>
    </message>
    <message>
        <source>Tile Stickies</source>
        <comment>kmToolsTileStickies</comment>
        <translation>Haftnotizen nebeneinander</translation>
    </message>
    <message>
        <source>Quick Start</source>
        <comment>kmHelpQuickStart</comment>
        <translation>Schnellstart</translation>
    </message>
    <message>
        <source>Zembrolt Help</source>
        <comment>kmHelpZBHelp</comment>
        <translation>Zembrolt-Hilfe</translation>
    </message>
    <message>
        <source>FAQ</source>
        <comment>kmHelpFAQ</comment>
        <translation>FAQ</translation>
    </message>
    <message>
        <source>Read Me</source>
        <comment>kmHelpReadMe</comment>
        <translation>Lies mich</translation>
    </message>
    <message>
        <source>Product Feedback</source>
        <comment>kmHelpFeedBack</comment>
        <translation>Feedback zum Produkt</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <comment>kmHelpUpdates</comment>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>About Zembrolt</source>
        <comment>kmHelpAbout</comment>
        <translation>Über Zembrolt</translation>
    </message>
    <message>
        <source>Send to Mail</source>
        <comment>kmSendMail</comment>
        <translation>An Mail senden</translation>
    </message>
    <message>
        <source>Send to Sticky</source>
        <comment>kmSendSticky</comment>
        <translation>An Haftnotiz senden</translation>
    </message>
    <message>
        <source>Send to Reminder</source>
        <comment>kmSendReminder</comment>
        <translation>An Erinnerung senden</translation>
    </message>
    <message>
        <source>Open in QuickTime</source>
        <comment>kmSendQuickTime</comment>
        <translation>In QuickTime öffnen</translation>
    </message>
    <message>
        <source>Send to iTunes</source>
        <comment>kmSendiTunes</comment>
        <translation>An iTunes senden</translation>
    </message>
    <message>
        <source>Send to Editor</source>
        <comment>kmSendEditor</comment>
        <translation>An Editor senden</translation>
    </message>
    <message>
        <source>Send to Default Media Player</source>
        <comment>kmSendDefaultPlayer</comment>
        <translation>An Standard-Mediaplayer senden</translation>
    </message>
    <message>
        <source>Send to Windows Sound Recorder</source>
        <comment>kmSendRecorder</comment>
        <translation>An Windows-Audiorecorder senden</translation>
    </message>
    <message>
        <source>Play Message</source>
        <comment>kcPlayMessage</comment>
        <translation>Nachricht abspielen</translation>
    </message>
    <message>
        <source>Get Info</source>
        <comment>kcGetInfo</comment>
        <translation>Informationen</translation>
    </message>
    <message>
        <source>Rename Message</source>
        <comment>kcRenameMessage</comment>
        <translation>Nachricht umbenennen</translation>
    </message>
    <message>
        <source>Delete Message</source>
        <comment>kcDeleteMessage</comment>
        <translation>Nachricht löschen</translation>
    </message>
    <message>
        <source>Rename Channels</source>
        <comment>kcRenameChannels</comment>
        <translation>Kanäle umbenennen</translation>
    </message>
    <message>
        <source>Record message</source>
        <comment>ktRecordButton</comment>
        <translation>Nachricht aufnehmen</translation>
    </message>
    <message>
        <source>Play message</source>
        <comment>ktPlayButton</comment>
        <translation>Nachricht abspielen</translation>
    </message>
    <message>
        <source>Previous message</source>
        <comment>ktRewindButton</comment>
        <translation>Vorherige Nachricht</translation>
    </message>
    <message>
        <source>Next message</source>
        <comment>ktForwardButton</comment>
        <translation>Nächste Nachricht</translation>
    </message>
    <message>
        <source>Increment channel, ctrl (or right) click to decrement</source>
        <comment>ktChannelButton</comment>
        <translation>Nächster Kanal, Strg-Klick (oder Rechtsklick) für den vorherigen</translation>
    </message>
    <message>
        <source>Delete message, ctrl (or right) click for dialogue</source>
        <comment>ktDeleteButton</comment>
        <translation>Nachricht löschen, Strg-Klick (oder Rechtsklick) für den Dialog</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>ktCloseButton</comment>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Minimize</source>
        <comment>ktMinimizeButton</comment>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Toggle playback slider : Sound controls mode</source>
        <comment>ktiButton</comment>
        <translation>Wiedergaberegler umschalten : Modus Klangregler</translation>
    </message>
    <message>
        <source>Send message to email, new sticky, new reminder</source>
        <comment>ktaButton</comment>
        <translation>Nachricht per E-Mail, als neue Haftnotiz oder neue Erinnerung senden</translation>
    </message>
    <message>
        <source>Active channel (folder)</source>
        <comment>ktChannelCanvas</comment>
        <translation>Aktiver Kanal (Ordner)</translation>
    </message>
    <message>
        <source>Message title</source>
        <comment>ktMessageCanvas</comment>
        <translation>Titel der Nachricht</translation>
    </message>
    <message>
        <source>Drag to adjust message play position</source>
        <comment>ktSlideArea</comment>
        <translation>Ziehen, um die Wiedergabeposition einzustellen</translation>
    </message>
    <message>
        <source>Set volume for current recording</source>
        <comment>ktVolumeButton</comment>
        <translation>Lautstärke der aktuellen Aufnahme einstellen</translation>
    </message>
    <message>
        <source>Set interface playback bass</source>
        <comment>ktBassButton</comment>
        <translation>Bässe der Wiedergabe einstellen</translation>
    </message>
    <message>
        <source>Set interface playback treble</source>
        <comment>ktTrebleButton</comment>
        <translation>Höhen der Wiedergabe einstellen</translation>
    </message>
    <message>
        <source>OK</source>
        <comment>kbOK</comment>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>kbCancel</comment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Send</source>
        <comment>kbSend</comment>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Active Channel</source>
        <comment>kbActiveChannel</comment>
        <translation>Aktiver Kanal</translation>
    </message>
    <message>
        <source>All</source>
        <comment>kbAll</comment>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Loading</source>
        <comment>ksLoading</comment>
        <translation>Wird geladen</translation>
    </message>
    <message>
        <source>Playing</source>
        <comment>ksPlaying</comment>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Recording</source>
        <comment>ksRecording</comment>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Preparing</source>
        <comment>ksPreparing</comment>
        <translation>Wird vorbereitet</translation>
    </message>
    <message>
        <source>Sending</source>
        <comment>ksSending</comment>
        <translation>Wird gesendet</translation>
    </message>
    <message>
        <source>Play</source>
        <comment>ksPlay</comment>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>ksStop</comment>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Record Message</source>
        <comment>ksRecordMessage</comment>
        <translation>Nachricht aufnehmen</translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <comment>ksStopRecording</comment>
        <translation>Aufnahme beenden</translation>
    </message>
    <message>
        <source>Next Message</source>
        <comment>ksNextMessage</comment>
        <translation>Nächste Nachricht</translation>
    </message>
    <message>
        <source>Previous Message</source>
        <comment>ksPreviousMessage</comment>
        <translation>Vorherige Nachricht</translation>
    </message>
    <message>
        <source>Increment Channel</source>
        <comment>ksIncrementChannel</comment>
        <translation>Nächster Kanal</translation>
    </message>
    <message>
        <source>Decrement Channel</source>
        <comment>ksDecrementChannel</comment>
        <translation>Vorheriger Kanal</translation>
    </message>
    <message>
        <source>Channel</source>
        <comment>ksChannel</comment>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>Message</source>
        <comment>ksMessage</comment>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Hide Zembrolt</source>
        <comment>ksHideZembrolt</comment>
        <translation>Zembrolt ausblenden</translation>
    </message>
    <message>
        <source>Show Zembrolt</source>
        <comment>ksShowZembrolt</comment>
        <translation>Zembrolt einblenden</translation>
    </message>
    <message>
        <source>Preferences</source>
        <comment>ksPWPreferences</comment>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Interface</source>
        <comment>ksPWInterface</comment>
        <translation>Oberfläche</translation>
    </message>
    <message>
        <source>Interface Settings</source>
        <comment>ksPWInterfaceSettings</comment>
        <translation>Einstellungen der Oberfläche</translation>
    </message>
    <message>
        <source>Preferred Interface</source>
        <comment>ksPWPreferredInterface</comment>
        <translation>Bevorzugte Oberfläche</translation>
    </message>
    <message>
        <source>Scroll interface down from menu bar on open</source>
        <comment>ksPWWindowPeek</comment>
        <translation>Beim Öffnen aus der Menüleiste herabrollen</translation>
    </message>
    <message>
        <source>Display channel number with channel name</source>
        <comment>ksPWChannelNumbering</comment>
        <translation>Kanalnummer mit dem Kanalnamen anzeigen</translation>
    </message>
    <message>
        <source>Display message number with message title</source>
        <comment>ksPWMessageNumbering</comment>
        <translation>Nachrichtennummer mit dem Titel anzeigen</translation>
    </message>
    <message>
        <source>Turn tool tips off</source>
        <comment>ksPWTooltips</comment>
        <translation>Tooltips ausschalten</translation>
    </message>
    <message>
        <source>Confirm message deletion</source>
        <comment>ksPWConfirmDeletion</comment>
        <translation>Löschen von Nachrichten bestätigen</translation>
    </message>
    <message>
        <source>Warn before recording in background</source>
        <comment>ksPWWarnonrecord</comment>
        <translation>Vor Aufnahmen im Hintergrund warnen</translation>
    </message>
    <message>
        <source>Alert Volume:</source>
        <comment>ksPWAlertVolume</comment>
        <translation>Warnton:</translation>
    </message>
    <message>
        <source>  Off                Medium                High</source>
        <comment>ksPWAlertVolumeSettings</comment>
        <translation>  Aus                Mittel                Hoch</translation>
    </message>
    <message>
        <source>Recording</source>
        <comment>ksPWRecordingChannels</comment>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Recording &#13;Channel Names</source>
        <comment>ksPWChannelNames</comment>
        <translation>Namen der &#13;Aufnahmekanäle</translation>
    </message>
    <message>
        <source>Zembrolt Recordings Folder</source>
        <comment>ksPWRecordingsFolder</comment>
        <translation>Zembrolt-Aufnahmeordner</translation>
    </message>
    <message>
        <source>Show Location</source>
        <comment>ksPWShowLocation</comment>
        <translation>Ort anzeigen</translation>
    </message>
    <message>
        <source>Recording Format</source>
        <comment>ksPWRecordingFormat</comment>
        <translation>Aufnahmeformat</translation>
    </message>
    <message>
        <source>Voice Email</source>
        <comment>ksPWVoiceeMail</comment>
        <translation>Sprach-E-Mail</translation>
    </message>
    <message>
        <source>Outgoing eMail Setup</source>
        <comment>ksPWOutGoingEmail</comment>
        <translation>Ausgehende E-Mail einrichten</translation>
    </message>
    <message>
        <source>eMail Client:</source>
        <comment>ksPWeMailClient</comment>
        <translation>E-Mail-Programm:</translation>
    </message>
    <message>
        <source>Your email address:</source>
        <comment>ksPWeMailAddress</comment>
        <translation>Ihre E-Mail-Adresse:</translation>
    </message>
    <message>
        <source>Outgoing eMail Server (SMTP Address):</source>
        <comment>ksPWeMailServer</comment>
        <translation>Postausgangsserver (SMTP-Adresse):</translation>
    </message>
    <message>
        <source>Advanced SMTP Settings</source>
        <comment>ksPWSMTPSettings</comment>
        <translation>Erweiterte SMTP-Einstellungen</translation>
    </message>
    <message>
        <source>SMTP Port Number</source>
        <comment>ksPWSMTPPort</comment>
        <translation>SMTP-Portnummer</translation>
    </message>
    <message>
        <source>Username</source>
        <comment>ksPWUsername</comment>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <comment>ksPWPassword</comment>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Enter username/password if your ISP uses SMTP authentication</source>
        <comment>ksPWeMailEnterUsername</comment>
        <translation>Benutzername/Passwort eingeben, wenn Ihr Provider SMTP-Anmeldung verlangt</translation>
    </message>
    <message>
        <source>Help</source>
        <comment>ksPWHelp</comment>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Stickies</source>
        <comment>ksPWStickies</comment>
        <translation>Haftnotizen</translation>
    </message>
    <message>
        <source>Stickies Settings</source>
        <comment>ksPWStickiesSettings</comment>
        <translation>Einstellungen der Haftnotizen</translation>
    </message>
    <message>
        <source>Default Font:</source>
        <comment>ksPWStickiesFont</comment>
        <translation>Standardschrift:</translation>
    </message>
    <message>
        <source>Default Font Size:</source>
        <comment>ksPWStickiesFontSize</comment>
        <translation>Standardschriftgröße:</translation>
    </message>
    <message>
        <source>Default Color:</source>
        <comment>ksPWStickiesColor</comment>
        <translation>Standardfarbe:</translation>
    </message>
    <message>
        <source>Find Outgoing Mail Server (SMTP) Information</source>
        <comment>ksPWFindSMTP</comment>
        <translation>Angaben zum Postausgangsserver (SMTP) finden</translation>
    </message>
    <message>
        <source>SMTP Server Lookup</source>
        <comment>ksSMTPLookup</comment>
        <translation>SMTP-Server suchen</translation>
    </message>
    <message>
        <source>Yellow</source>
        <comment>ksYellow</comment>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Blue</source>
        <comment>ksBlue</comment>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Green</source>
        <comment>ksGreen</comment>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Pink</source>
        <comment>ksPink</comment>
        <translation>Rosa</translation>
    </message>
    <message>
        <source>Purple</source>
        <comment>ksPurple</comment>
        <translation>Lila</translation>
    </message>
    <message>
        <source>Gray</source>
        <comment>ksGray</comment>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Font</source>
        <comment>ksFont</comment>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>ksSize</comment>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Style</source>
        <comment>ksStyle</comment>
        <translation>Stil</translation>
    </message>
    <message>
        <source>Plain Text</source>
        <comment>ksPlainText</comment>
        <translation>Normaler Text</translation>
    </message>
    <message>
        <source>Bold</source>
        <comment>ksBold</comment>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <comment>ksItalic</comment>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <comment>ksUnderline</comment>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Text</source>
        <comment>ksText</comment>
        <translation>Text</translation>
    </message>
    <message>
        <source>Color</source>
        <comment>ksColor</comment>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Recording Information</source>
        <comment>ksGIWRecordingInformation</comment>
        <translation>Informationen zur Aufnahme</translation>
    </message>
    <message>
        <source>Info</source>
        <comment>ksInfo</comment>
        <translation>Info</translation>
    </message>
    <message>
        <source>Description</source>
        <comment>ksDescription</comment>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Message Title</source>
        <comment>ksMessageTitle</comment>
        <translation>Nachrichtentitel</translation>
    </message>
    <message>
        <source>Channel Number</source>
        <comment>ksChannelNumber</comment>
        <translation>Kanalnummer</translation>
    </message>
    <message>
        <source>Channel Name</source>
        <comment>ksChannelName</comment>
        <translation>Kanalname</translation>
    </message>
    <message>
        <source>Duration</source>
        <comment>ksDuration</comment>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Date Created</source>
        <comment>ksDateCreated</comment>
        <translation>Erstellt am</translation>
    </message>
    <message>
        <source>Where</source>
        <comment>ksWhere</comment>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>ksKind</comment>
        <translation>Art</translation>
    </message>
    <message>
        <source>Bit Rate</source>
        <comment>ksBitRate</comment>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <comment>ksSampleRate</comment>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>Channels</source>
        <comment>ksChannels</comment>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Compression</source>
        <comment>ksCompression</comment>
        <translation>Komprimierung</translation>
    </message>
    <message>
        <source>Volume</source>
        <comment>ksVolume</comment>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Recording Settings</source>
        <comment>ksSPWSettings</comment>
        <translation>Aufnahmeeinstellungen</translation>
    </message>
    <message>
        <source>Current Settings</source>
        <comment>ksSPWCurrentSettings</comment>
        <translation>Aktuelle Einstellungen</translation>
    </message>
    <message>
        <source>Sample Size</source>
        <comment>ksSPWSize</comment>
        <translation>Samplegröße</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <comment>ksSPWRate</comment>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>Channels</source>
        <comment>ksSPWChannels</comment>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Set</source>
        <comment>ksSPWSet</comment>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Voice Reminder</source>
        <comment>ksVRWVoiceReminder</comment>
        <translation>Spracherinnerung</translation>
    </message>
    <message>
        <source>Select Date and Time</source>
        <comment>ksVRWSelectReminder</comment>
        <translation>Datum und Uhrzeit wählen</translation>
    </message>
    <message>
        <source>Set</source>
        <comment>ksSet</comment>
        <translation>Einstellen</translation>
    </message>
    <message>
        <source>Select Time to Automatically Start Recording</source>
        <comment>ksRTWSelectTime</comment>
        <translation>Zeit für den automatischen Start der Aufnahme wählen</translation>
    </message>
    <message>
        <source>Recording Time</source>
        <comment>ksRTWRecordingTime</comment>
        <translation>Aufnahmezeit</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>ksStart</comment>
        <translation>Start</translation>
    </message>
    <message>
        <source>State</source>
        <comment>ksState</comment>
        <translation>Status</translation>
    </message>
    <message>
        <source>Clear</source>
        <comment>ksClear</comment>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>ksClose</comment>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Delete Messages</source>
        <comment>ksDWDeleteMessages</comment>
        <translation>Nachrichten löschen</translation>
    </message>
    <message>
        <source>Select Active Channel to delete messages in the current channel or All to delete all messages on all channels</source>
        <comment>ksDWSelectActiveChannel</comment>
        <translation>Wählen Sie Aktiver Kanal, um die Nachrichten des aktuellen Kanals zu löschen, oder Alle, um alle Nachrichten aller Kanäle zu löschen</translation>
    </message>
    <message>
        <source>Delete Message</source>
        <comment>ksDWDeleteMessage</comment>
        <translation>Nachricht löschen</translation>
    </message>
    <message>
        <source>Deleted message is moved to the Trash.</source>
        <comment>ksDWTrash</comment>
        <translation>Die gelöschte Nachricht kommt in den Papierkorb.</translation>
    </message>
    <message>
        <source>Do not confirm each message deletion</source>
        <comment>ksDWConfirmDeletion</comment>
        <translation>Löschen nicht jedes Mal bestätigen</translation>
    </message>
    <message>
        <source>Zembrolt Mail</source>
        <comment>ksMWZembroltMail</comment>
        <translation>Zembrolt-Mail</translation>
    </message>
    <message>
        <source>To</source>
        <comment>ksMWTo</comment>
        <translation>An</translation>
    </message>
    <message>
        <source>Subject</source>
        <comment>ksMWSubject</comment>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>You have Zembrolt audio mail</source>
        <comment>ksMWAudioMessage</comment>
        <translation>Sie haben eine Zembrolt-Audionachricht</translation>
    </message>
    <message>
        <source>Audio message attached</source>
        <comment>ksMWAttachment</comment>
        <translation>Audionachricht angehängt</translation>
    </message>
    <message>
        <source>Click the attachment to listen to your QuickTime audio message.</source>
        <comment>ksMWNormalBodyText</comment>
        <translation>Klicken Sie auf den Anhang, um Ihre QuickTime-Audionachricht anzuhören.</translation>
    </message>
    <message>
        <source>Zembrolt Update</source>
        <comment>ksUWZembroltUpdate</comment>
        <translation>Zembrolt-Update</translation>
    </message>
    <message>
        <source>No update available</source>
        <comment>ksUWNoUpdate</comment>
        <translation>Kein Update verfügbar</translation>
    </message>
    <message>
        <source>Warning</source>
        <comment>ksWarning</comment>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>You have clicked outside of Zembrolt while recording.</source>
        <comment>ksBRWRecordingWarning</comment>
        <translation>Sie haben während der Aufnahme außerhalb von Zembrolt geklickt.</translation>
    </message>
    <message>
        <source>About Zembrolt</source>
        <comment>ksAZWAboutZembrolt</comment>
        <translation>Über Zembrolt</translation>
    </message>
    <message>
        <source>About</source>
        <comment>ksAZWAbout</comment>
        <translation>Über</translation>
    </message>
    <message>
        <source>A quick and easy to use voice message recorder</source>
        <comment>ksAZWKeyNoteLine1</comment>
        <translation>Ein schneller, einfacher Recorder für Sprachnachrichten</translation>
    </message>
    <message>
        <source>Easy message access</source>
        <comment>KSAZWKeyNoteLine2</comment>
        <translation>Leichter Nachrichtenzugriff</translation>
    </message>
    <message>
        <source>Easy message organization</source>
        <comment>ksAZWKeyNoteLine3</comment>
        <translation>Einfaches Ordnen von Nachrichten</translation>
    </message>
    <message>
        <source>Voice eMail</source>
        <comment>ksAZWKeyNoteLine4</comment>
        <translation>Sprach-E-Mail</translation>
    </message>
    <message>
        <source>© 2024 Velmor Sound Works. All rights reserved.</source>
        <comment>ksAZWKeyNoteCopyRight</comment>
        <translation>© 2024 Velmor Sound Works. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Zembrolt © 2003-2024 Velmor Sound Works. Zembrolt and the Zembrolt logo are trademarks of Velmor Sound Works. All rights reserved. This program is protected by copyright law.</source>
        <comment>ksAZWCopyright</comment>
        <translation>Zembrolt © 2003-2024 Velmor Sound Works. Zembrolt und das Zembrolt-Logo sind Marken von Velmor Sound Works. Alle Rechte vorbehalten. Dieses Programm ist urheberrechtlich geschützt.</translation>
    </message>
    <message>
        <source>Every voice worth keeping</source>
        <comment>ksVelmorish</comment>
        <translation>Stimmen, die bleiben</translation>
    </message>
    <message>
        <source>Credits</source>
        <comment>ksCredits</comment>
        <translation>Mitwirkende</translation>
    </message>
    <message>
        <source>Software Design and Development</source>
        <comment>ksAZWSoftwareDesign</comment>
        <translation>Softwaredesign und -entwicklung</translation>
    </message>
    <message>
        <source>Plugin Development</source>
        <comment>ksAZWPluginDevelopment</comment>
        <translation>Plugin-Entwicklung</translation>
    </message>
    <message>
        <source>Graphics Design</source>
        <comment>ksAZWGraphicsDesign</comment>
        <translation>Grafikdesign</translation>
    </message>
    <message>
        <source>Contact</source>
        <comment>ksContact</comment>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>Contact Us</source>
        <comment>ksContactUs</comment>
        <translation>Kontaktieren Sie uns</translation>
    </message>
    <message>
        <source>Web</source>
        <comment>ksWeb</comment>
        <translation>Web</translation>
    </message>
    <message>
        <source>Email</source>
        <comment>ksEmail</comment>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Support</source>
        <comment>ksSupport</comment>
        <translation>Support</translation>
    </message>
    <message>
        <source>QuickStart</source>
        <comment>ksQSWQuickStart</comment>
        <translation>Schnellstart</translation>
    </message>
    <message>
        <source>Record message. Click again to stop. Alt-click to pause.</source>
        <comment>ksQSWRecord</comment>
        <translation>Nachricht aufnehmen. Erneut klicken zum Beenden. Alt-Klick zum Anhalten.</translation>
    </message>
    <message>
        <source>Play message. Click again to stop.</source>
        <comment>ksQSWPlay</comment>
        <translation>Nachricht abspielen. Erneut klicken: Stopp.</translation>
    </message>
    <message>
        <source>Go to previous message. CTRL-click to goto first messsage.</source>
        <comment>ksQSWRewind</comment>
        <translation>Zur vorherigen Nachricht. STRG-Klick für die erste Nachricht.</translation>
    </message>
    <message>
        <source>Go to next message. CTRL-click to go to last message.</source>
        <comment>ksQSWForward</comment>
        <translation>Zur nächsten Nachricht. STRG-Klick für die letzte Nachricht.</translation>
    </message>
    <message>
        <source>Delete message.</source>
        <comment>ksQSWDelete</comment>
        <translation>Nachricht löschen.</translation>
    </message>
    <message>
        <source>Increment message channel. CTRL-click to decrement.</source>
        <comment>ksQSWIncrement</comment>
        <translation>Nächster Nachrichtenkanal. STRG-Klick für den vorherigen.</translation>
    </message>
    <message>
        <source>Send message to eMail, Sticky, QuickTime or iTunes.</source>
        <comment>ksQSWSend</comment>
        <translation>Nachricht per E-Mail, an Haftnotiz, QuickTime oder iTunes senden.</translation>
    </message>
    <message>
        <source>Sound input volume meter.</source>
        <comment>ksQSWVolumeMeter</comment>
        <translation>Pegelanzeige des Toneingangs.</translation>
    </message>
    <message>
        <source>Message name. Click to toggle message date/name title.</source>
        <comment>ksQSWMessageCounter</comment>
        <translation>Nachrichtenname. Klicken wechselt zwischen Datum und Titel.</translation>
    </message>
    <message>
        <source>Channel number or name. Click to toggle name/number.</source>
        <comment>ksQSWChannelCounter</comment>
        <translation>Kanalnummer oder -name. Klicken wechselt zwischen Name und Nummer.</translation>
    </message>
    <message>
        <source>Status Indicator: Green during play, red during record or delete.</source>
        <comment>ksQSWIndicatorLight</comment>
        <translation>Statusanzeige: grün bei Wiedergabe, rot bei Aufnahme oder Löschen.</translation>
    </message>
    <message>
        <source>Turn Tooltips off in Preferences.</source>
        <comment>ksQSWTooltips</comment>
        <translation>Tooltips in den Einstellungen ausschalten.</translation>
    </message>
    <message>
        <source>Select Help menu Zembrolt Help for control and alt-click and keyboard controls.</source>
        <comment>ksQSWOptionClick</comment>
        <translation>Strg, Alt-Klick und Tastatur: siehe Menü Hilfe, Zembrolt-Hilfe.</translation>
    </message>
    <message>
        <source>Zembrolt Help</source>
        <comment>ksZHWZBHelp</comment>
        <translation>Zembrolt-Hilfe</translation>
    </message>
    <message>
        <source>Zembrolt is easy to use.  Use either the mouse or keyboard to record, play and manage your messages. Zembrolt ctrl-key options provide addiational functionality</source>
        <comment>ksZHWEasyToUse</comment>
        <translation>Zembrolt ist einfach zu bedienen.  Mit Maus oder Tastatur nehmen Sie Ihre Nachrichten auf, spielen sie ab und verwalten sie. Die Strg-Optionen von Zembrolt bieten zusätzliche Funktionen</translation>
    </message>
    <message>
        <source>Recording Messages</source>
        <comment>ksZHWRecordingMessages</comment>
        <translation>Nachrichten aufnehmen</translation>
    </message>
    <message>
        <source>Playing Messages</source>
        <comment>ksZHWPlayingMessages</comment>
        <translation>Nachrichten abspielen</translation>
    </message>
    <message>
        <source>Managing Messages</source>
        <comment>ksZHWManagingMessages</comment>
        <translation>Nachrichten verwalten</translation>
    </message>
    <message>
        <source>Voice Stickies</source>
        <comment>ksZHWVoiceStickies</comment>
        <translation>Sprach-Haftnotizen</translation>
    </message>
    <message>
        <source>Press the Control key to view Control key options.</source>
        <comment>ksZHWPressControl</comment>
        <translation>Drücken Sie die Strg-Taste, um ihre Optionen zu sehen.</translation>
    </message>
    <message>
        <source>Control Key or Alt Key + Button or Key</source>
        <comment>ksZHWControlKeyOptionKey</comment>
        <translation>Strg- oder Alt-Taste + Knopf oder Taste</translation>
    </message>
    <message>
        <source>Button              Key                   Function</source>
        <comment>ksZHWButtonKeyFunction</comment>
        <translation>Knopf               Taste                 Funktion</translation>
    </message>
    <message>
        <source>Return</source>
        <comment>ksZHWReturn</comment>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Record</source>
        <comment>ksZHWRecord</comment>
        <translation>Aufnehmen</translation>
    </message>
    <message>
        <source>Record message into the active &apos;channel&apos;. Recording can continue after launching other applications.  Quit, while recording aborts message.</source>
        <comment>ksZHWRecordMessage</comment>
        <translation>Nimmt eine Nachricht im aktiven &apos;Kanal&apos; auf. Die Aufnahme läuft weiter, auch wenn andere Programme gestartet werden.  Beenden während der Aufnahme verwirft die Nachricht.</translation>
    </message>
    <message>
        <source>Send</source>
        <comment>ksZHWSend</comment>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Attach message to email for sending voice email. A default email client must first be selected in Preferences. Optionally send to QuickTime or iTunes. If sent to iTunes the iTunes recording/track may be converted to MP3.</source>
        <comment>ksZHWAttachMessage</comment>
        <translation>Hängt die Nachricht als Sprach-E-Mail an eine E-Mail an. Zuerst in den Einstellungen ein E-Mail-Programm wählen. Auch an QuickTime oder iTunes, wo die Aufnahme in MP3 umgewandelt werden kann.</translation>
    </message>
    <message>
        <source>Pause</source>
        <comment>ksZHWPause</comment>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Pause Recording</source>
        <comment>ksZHWPauseRecording</comment>
        <translation>Aufnahme anhalten</translation>
    </message>
    <message>
        <source>space</source>
        <comment>ksZHWSpace</comment>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>Play</source>
        <comment>ksZHWPlay</comment>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Play message. Click again to stop playing. </source>
        <comment>ksZHWPlayMessage</comment>
        <translation>Spielt die Nachricht ab. Erneutes Klicken beendet die Wiedergabe. </translation>
    </message>
    <message>
        <source>Zembrolt plays through the current and next messages while ctrl is pressed.</source>
        <comment>ksZHWOptionClickPlayThrough</comment>
        <translation>Zembrolt spielt die aktuelle und die folgenden Nachrichten ab, solange Strg gedrückt ist.</translation>
    </message>
    <message>
        <source>Rewind</source>
        <comment>ksZHWRewind</comment>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Go to previous message. If a message is already playing the previous message starts playing.</source>
        <comment>ksZHWGotoPrevious</comment>
        <translation>Zur vorherigen Nachricht. Läuft gerade eine Nachricht, wird die vorherige abgespielt.</translation>
    </message>
    <message>
        <source>Go to the first message in the channel.</source>
        <comment>ksZHWOptionClickGotoFirst</comment>
        <translation>Zur ersten Nachricht des Kanals.</translation>
    </message>
    <message>
        <source>Forward</source>
        <comment>ksZHWForward</comment>
        <translation>Vor</translation>
    </message>
    <message>
        <source>Go to next message. If a message is already playing the next message starts playing.</source>
        <comment>ksZHWGotoNext</comment>
        <translation>Zur nächsten Nachricht. Läuft gerade eine Nachricht, wird die nächste abgespielt.</translation>
    </message>
    <message>
        <source>Go to the last message in the channel.</source>
        <comment>ksZHWOptionClickGotoLast</comment>
        <translation>Zur letzten Nachricht des Kanals.</translation>
    </message>
    <message>
        <source>Slide-bar</source>
        <comment>ksZHWSlidebar</comment>
        <translation>Zeitleiste</translation>
    </message>
    <message>
        <source>                        Drag the under-arrow to any start time then play message.  Playback can be paused in this mode.</source>
        <comment>ksZHWDragArrow</comment>
        <translation>                        Ziehen Sie den Pfeil an eine beliebige Startzeit und spielen Sie dann ab.  In diesem Modus lässt sich die Wiedergabe anhalten.</translation>
    </message>
    <message>
        <source>Titleing</source>
        <comment>ksZHWTitleing</comment>
        <translation>Betitelung</translation>
    </message>
    <message>
        <source>Use the edit field to enter a message title.  Press the Return button to add the title to the message. The message title will be displayed. Optionally display message number with title.</source>
        <comment>ksZHWOptionClickMessageTitle</comment>
        <translation>Titel im Eingabefeld eingeben und mit der Eingabetaste der Nachricht geben. Der Titel wird angezeigt, wahlweise mit der Nachrichtennummer.</translation>
    </message>
    <message>
        <source>Sound Controls</source>
        <comment>ksZHWSoundControls</comment>
        <translation>Klangregler</translation>
    </message>
    <message>
        <source>Volume control sets volume for the current recording.  Bass and Treble controls set tone for all recordings.</source>
        <comment>ksZHWSoundSettings</comment>
        <translation>Der Lautstärkeregler gilt für die aktuelle Aufnahme.  Bass- und Höhenregler stellen den Klang aller Aufnahmen ein.</translation>
    </message>
    <message>
        <source>Channel Counter</source>
        <comment>ksZHWChannelCounter</comment>
        <translation>Kanal-Zähler</translation>
    </message>
    <message>
        <source>Message Counter</source>
        <comment>ksZHWMessageCounter</comment>
        <translation>Nachr.-Zähler</translation>
    </message>
    <message>
        <source>Increment channel.</source>
        <comment>ksZHWIncrementChannel</comment>
        <translation>Nächster Kanal.</translation>
    </message>
    <message>
        <source>Decrement the channel number.</source>
        <comment>ksZHWOptionClickDecrementChannel</comment>
        <translation>Kanalnummer verringern.</translation>
    </message>
    <message>
        <source>Display</source>
        <comment>ksZHWDisplay</comment>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>If you have named a channel (Preferences), toggle display of channel name or number.</source>
        <comment>ksZHWToggleChannelName</comment>
        <translation>Wenn Sie einen Kanal benannt haben (Einstellungen), wechselt die Anzeige zwischen Kanalname und -nummer.</translation>
    </message>
    <message>
        <source>Toggle message date or number/title.</source>
        <comment>ksZHWToggleMessageTitle</comment>
        <translation>Wechselt zwischen Datum und Nummer/Titel der Nachricht.</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>ksZHWDelete</comment>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>ksZHWDelete2</comment>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete message. Deleted messages are moved to the Trash Folder.</source>
        <comment>ksZHWDeleteMessage</comment>
        <translation>Löscht die Nachricht. Gelöschte Nachrichten kommen in den Papierkorb.</translation>
    </message>
    <message>
        <source>Open the message delete dialogue box  with options to delete all messages on the active channel or all messages in all channels. Deleted messages are moved to the Trash Folder.</source>
        <comment>ksZHWOptionClickDeleteAllMessages</comment>
        <translation>Öffnet den Dialog zum Löschen  mit der Wahl, alle Nachrichten des aktiven Kanals oder alle Nachrichten aller Kanäle zu löschen. Gelöschte Nachrichten kommen in den Papierkorb.</translation>
    </message>
    <message>
        <source>To make a Sticky from an existing recording message:</source>
        <comment>ksZHWMakeSticky</comment>
        <translation>Haftnotiz aus einer vorhandenen Aufnahme:</translation>
    </message>
    <message>
        <source>Select &apos;Send to Sticky&apos; from the interface @ or Send button.</source>
        <comment>ksZHWSelectSend</comment>
        <translation>Wählen Sie &apos;An Haftnotiz senden&apos; über die Taste @ oder Senden der Oberfläche.</translation>
    </message>
    <message>
        <source>To make a new Sticky recording:</source>
        <comment>ksZHWNewSticky</comment>
        <translation>So nehmen Sie eine neue Haftnotiz auf:</translation>
    </message>
    <message>
        <source>Select &apos;Make Sticky&apos; from the Tools menu, then press the sticky record button to record.</source>
        <comment>ksZHWSelectMake</comment>
        <translation>Wählen Sie &apos;Haftnotiz erstellen&apos; im Menü Werkzeuge und drücken Sie dann die Aufnahmetaste der Haftnotiz.</translation>
    </message>
    <message>
        <source>Text edit menus</source>
        <comment>ksZHWTextEditMenus</comment>
        <translation>Menüs zur Textbearbeitung</translation>
    </message>
    <message>
        <source>Delete sticky</source>
        <comment>ksZHWDeleteSticky</comment>
        <translation>Haftnotiz löschen</translation>
    </message>
    <message>
        <source>Open/Close Sticky</source>
        <comment>ksZHWOpenCloseSticky</comment>
        <translation>Haftnotiz öffnen/schließen</translation>
    </message>
    <message>
        <source>Text area</source>
        <comment>ksZHWTextArea</comment>
        <translation>Textbereich</translation>
    </message>
    <message>
        <source>Sticky background area</source>
        <comment>ksZHWStickyBackground</comment>
        <translation>Hintergrund der Haftnotiz</translation>
    </message>
    <message>
        <source>Status light: Green-play, red-recording</source>
        <comment>ksZHWStickyStatusLight</comment>
        <translation>Statusanzeige: grün-Wiedergabe, rot-Aufnahme</translation>
    </message>
    <message>
        <source>Sticky title:  Ctrl-click to edit.</source>
        <comment>ksZHWStickyTitle</comment>
        <translation>Titel:  Strg-Klick zum Bearbeiten.</translation>
    </message>
    <message>
        <source>Play/record button.</source>
        <comment>ksZHWPlayRecordButton</comment>
        <translation>Wiedergabe-/Aufnahmetaste.</translation>
    </message>
    <message>
        <source>What is required so other users can receive my voice email?</source>
        <comment>ksFWVoiceEmail</comment>
        <translation>Was brauchen andere, um meine Sprach-E-Mails empfangen zu können?</translation>
    </message>
    <message>
        <source>Zembrolt  files are in QuickTime format, therefore: For Mac users the process is fairly automatic - - just hit the play button that appears in the email. Windows users may need to download QuickTime for Windows from quicktime.example.com then double click the .mov file attached to the email.  Note that some email clients, however, do not always handle file encoding properly - in which case the voice message may not be usable.&#13;  </source>
        <comment>ksFWVoiceEmailAnswer</comment>
        <translation>Zembrolt-Dateien  liegen im QuickTime-Format vor, daher gilt: Für Mac-Benutzer läuft alles fast automatisch - - einfach auf die Wiedergabetaste in der E-Mail klicken. Windows-Benutzer müssen eventuell QuickTime für Windows von quicktime.example.com herunterladen und dann die an die E-Mail angehängte .mov-Datei doppelt anklicken.  Beachten Sie, dass manche E-Mail-Programme die Dateikodierung nicht immer richtig behandeln - dann ist die Sprachnachricht eventuell nicht verwendbar.&#13;  </translation>
    </message>
    <message>
        <source>How can I make the recording file sizes smaller?</source>
        <comment>ksFWRecordingSize</comment>
        <translation>Wie kann ich die Aufnahmedateien kleiner machen?</translation>
    </message>
    <message>
        <source>The size of the recording file is dependent on the audio compression selected prior to recording. Uncompressed audio files can be very large. A file recorded in mono is half the size as a stereo file. A file recorded in mono using IMA 4:1 compression is one-eighth the size of an uncompressed stereo file and so on. IMA 4: (the default compression) is excellent for general recording. For Voice email, use the QDesign compression but you need a fast computer for no drops.  QualComm is also good for email.  Recording compression is selectable from the Zembrolt Edit menu Sound Preferences.&#13;  </source>
        <comment>ksFWRecordingSizeAnswer</comment>
        <translation>Die Größe der Aufnahmedatei hängt von der Audiokomprimierung ab, die vor der Aufnahme gewählt wurde. Unkomprimierte Audiodateien können sehr groß sein. Eine Mono-Aufnahme ist halb so groß wie eine Stereo-Datei. Eine Mono-Aufnahme mit IMA-4:1-Komprimierung ist ein Achtel so groß wie eine unkomprimierte Stereo-Datei und so weiter. IMA 4:1 (die Standardkomprimierung) eignet sich hervorragend für allgemeine Aufnahmen. Für Sprach-E-Mails verwenden Sie die QDesign-Komprimierung, brauchen dafür aber einen schnellen Rechner, damit nichts verloren geht.  Auch QualComm eignet sich gut für E-Mail.  Die Aufnahmekomprimierung wählen Sie im Zembrolt-Menü Bearbeiten unter Toneinstellungen.&#13;  </translation>
    </message>
    <message>
        <source>Can I convert recordings to MP3 format?</source>
        <comment>ksFWMP3</comment>
        <translation>Kann ich Aufnahmen in das MP3-Format umwandeln?</translation>
    </message>
    <message>
        <source>Yes.  iTunes is used to convert the file.       Click the @ button on the recording interface and select &apos;Send to iTunes&apos;. iTunes will open, receive a copy of the message and automatically convert it to MP3. On Windows the conversion will not occur automatically - use the Advanced menu, convert option. Compressing in Zembrolt IMA 4:1 (mono) then converting to MP3 results in the smallest recording file sizes.&#13;  &#13;&#13;</source>
        <comment>ksFWMP3Answer</comment>
        <translation>Ja.  Zum Umwandeln wird iTunes verwendet.       Klicken Sie auf der Aufnahmeoberfläche auf die Taste @ und wählen Sie &apos;An iTunes senden&apos;. iTunes öffnet sich, erhält eine Kopie der Nachricht und wandelt sie automatisch in MP3 um. Unter Windows erfolgt die Umwandlung nicht automatisch - verwenden Sie die Option zum Konvertieren im Menü Erweitert. Wer in Zembrolt mit IMA 4:1 (mono) komprimiert und dann in MP3 umwandelt, erhält die kleinsten Aufnahmedateien.&#13;  &#13;&#13;</translation>
    </message>
    <message>
        <source>Does Zembrolt voice email work with my email client (AOL, Eudora etc.)?</source>
        <comment>ksFWSendEmail</comment>
        <translation>Funktioniert die Sprach-E-Mail von Zembrolt mit meinem E-Mail-Programm (AOL, Eudora usw.)?</translation>
    </message>
    <message>
        <source>On Macintosh, Zembrolt can automatically attach a voice message to OS X Mail, AOL, Entourage, Eudora or Outlook.  For other email clients use the Zembrolt Message Palette (Tools menu) drag and drop.  Automatic Voice Message attachment will be added to other email clients when they make it possible to do so&#13;&#13;  </source>
        <comment>ksFWSendEmailAnswer</comment>
        <translation>Auf dem Macintosh kann Zembrolt eine Sprachnachricht automatisch an OS X Mail, AOL, Entourage, Eudora oder Outlook anhängen.  Für andere E-Mail-Programme verwenden Sie Ziehen und Ablegen aus der Zembrolt-Nachrichtenpalette (Menü Werkzeuge).  Das automatische Anhängen von Sprachnachrichten folgt für weitere E-Mail-Programme, sobald diese es ermöglichen&#13;&#13;  </translation>
    </message>
</context>
</TS>
