<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>LocalizationModule</name>
    <message>
        <source>english</source>
        <comment>ksLanguage</comment>
        <translation>french</translation>
    </message>
    <message>
        <source>File</source>
        <comment>kmFileFile</comment>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Edit</source>
        <comment>kmEditEdit</comment>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Tools</source>
        <comment>kmToolsTools</comment>
        <translation>Outils</translation>
    </message>
    <message>
        <source>Channel</source>
        <comment>kmChannelChannel</comment>
        <translation>Canal</translation>
    </message>
    <message>
        <source>Send</source>
        <comment>kmSendSend</comment>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Help</source>
        <comment>kmHelpHelp</comment>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Hide Interface</source>
        <comment>kmFileHideInterface</comment>
        <translation>Masquer l&apos;interface</translation>
    </message>
    <message>
        <source>Show Interface</source>
        <comment>kmFileShowInterface</comment>
        <translation>Afficher l&apos;interface</translation>
    </message>
    <message>
        <source>Hide Stickies</source>
        <comment>kmFileHideStickies</comment>
        <translation>Masquer les notes</translation>
    </message>
    <message>
        <source>Show Stickies</source>
        <comment>kmFileShowStickies</comment>
        <translation>Afficher les notes</translation>
    </message>
    <message>
        <source>Export Message</source>
        <comment>kmFileExportMessage</comment>
        <translation>Exporter le message</translation>
    </message>
    <message>
        <source>Exit</source>
        <comment>kmFileExit</comment>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Preferences</source>
        <comment>kmEditPreferences</comment>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Sound Preferences</source>
        <comment>kmEditSoundPreferences</comment>
        <translation>Préférences audio</translation>
    </message>
    <message>
        <source>Microphone Settings</source>
        <comment>kmEditMicrophoneSettings</comment>
        <translation>Réglages du micro</translation>
    </message>
    <message>
        <source>Voice Reminder...</source>
        <comment>kmToolsVoiceReminder</comment>
        <translation>Rappel vocal...</translation>
    </message>
    <message>
        <source>Turn Volume Meter Off</source>
        <comment>kmToolsVolumeOff</comment>
        <translation>Désactiver le vumètre</translation>
    </message>
    <message>
        <source>Turn Volume Meter On</source>
        <comment>kmToolsVolumeOn</comment>
        <translation>Activer le vumètre</translation>
    </message>
    <message>
        <source>Get Info</source>
        <comment>kmToolsGetInfo</comment>
        <translation>Informations</translation>
    </message>
    <message>
        <source>Set Recording Time...</source>
        <comment>kmToolsSetRecording</comment>
        <translation>Programmer l&apos;enregistrement...</translation>
    </message>
    <message>
        <source>New Sticky</source>
        <comment>kmToolsNewSticky</comment>
        <translation>Nouvelle note</translation>
    </message>
    <message>
        <source>Cascade Stickies</source>
        <comment>kmToolsCascadeStickies</comment>
        <translation>Notes en cascade</translation>
    </message>
    <message>
        <source>Tile Stickies</source>
        <comment>kmToolsTileStickies</comment>
        <translation>Notes en mosaïque</translation>
    </message>
    <message>
        <source>Quick Start</source>
        <comment>kmHelpQuickStart</comment>
        <translation>Démarrage rapide</translation>
    </message>
    <message>
        <source>Zembrolt Help</source>
        <comment>kmHelpZBHelp</comment>
        <translation>Aide Zembrolt</translation>
    </message>
    <message>
        <source>FAQ</source>
        <comment>kmHelpFAQ</comment>
        <translation>FAQ</translation>
    </message>
    <message>
        <source>Read Me</source>
        <comment>kmHelpReadMe</comment>
        <translation>Lisez-moi</translation>
    </message>
    <message>
        <source>Product Feedback</source>
        <comment>kmHelpFeedBack</comment>
        <translation>Vos commentaires</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <comment>kmHelpUpdates</comment>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>About Zembrolt</source>
        <comment>kmHelpAbout</comment>
        <translation>À propos de Zembrolt</translation>
    </message>
    <message>
        <source>Send to Mail</source>
        <comment>kmSendMail</comment>
        <translation>Envoyer vers Mail</translation>
    </message>
    <message>
        <source>Send to Sticky</source>
        <comment>kmSendSticky</comment>
        <translation>Envoyer vers une note</translation>
    </message>
    <message>
        <source>Send to Reminder</source>
        <comment>kmSendReminder</comment>
        <translation>Envoyer vers un rappel</translation>
    </message>
    <message>
        <source>Open in QuickTime</source>
        <comment>kmSendQuickTime</comment>
        <translation>Ouvrir dans QuickTime</translation>
    </message>
    <message>
        <source>Send to iTunes</source>
        <comment>kmSendiTunes</comment>
        <translation>Envoyer vers iTunes</translation>
    </message>
    <message>
        <source>Send to Editor</source>
        <comment>kmSendEditor</comment>
        <translation>Envoyer vers l&apos;éditeur</translation>
    </message>
    <message>
        <source>Send to Default Media Player</source>
        <comment>kmSendDefaultPlayer</comment>
        <translation>Envoyer vers le lecteur par défaut</translation>
    </message>
    <message>
        <source>Send to Windows Sound Recorder</source>
        <comment>kmSendRecorder</comment>
        <translation>Envoyer vers le Magnétophone Windows</translation>
    </message>
    <message>
        <source>Play Message</source>
        <comment>kcPlayMessage</comment>
        <translation>Lire le message</translation>
    </message>
    <message>
        <source>Get Info</source>
        <comment>kcGetInfo</comment>
        <translation>Informations</translation>
    </message>
    <message>
        <source>Rename Message</source>
        <comment>kcRenameMessage</comment>
        <translation>Renommer le message</translation>
    </message>
    <message>
        <source>Delete Message</source>
        <comment>kcDeleteMessage</comment>
        <translation>Supprimer le message</translation>
    </message>
    <message>
        <source>Rename Channels</source>
        <comment>kcRenameChannels</comment>
        <translation>Renommer les canaux</translation>
    </message>
    <message>
        <source>Record message</source>
        <comment>ktRecordButton</comment>
        <translation>Enregistrer un message</translation>
    </message>
    <message>
        <source>Play message</source>
        <comment>ktPlayButton</comment>
        <translation>Lire le message</translation>
    </message>
    <message>
        <source>Previous message</source>
        <comment>ktRewindButton</comment>
        <translation>Message précédent</translation>
    </message>
    <message>
        <source>Next message</source>
        <comment>ktForwardButton</comment>
        <translation>Message suivant</translation>
    </message>
    <message>
        <source>Increment channel, ctrl (or right) click to decrement</source>
        <comment>ktChannelButton</comment>
        <translation>Canal suivant, ctrl-clic (ou clic droit) pour le précédent</translation>
    </message>
    <message>
        <source>Delete message, ctrl (or right) click for dialogue</source>
        <comment>ktDeleteButton</comment>
        <translation>Supprimer le message, ctrl-clic (ou clic droit) pour le dialogue</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>ktCloseButton</comment>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Minimize</source>
        <comment>ktMinimizeButton</comment>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Toggle playback slider : Sound controls mode</source>
        <comment>ktiButton</comment>
        <translation>Basculer curseur de lecture : mode réglages audio</translation>
    </message>
    <message>
        <source>Send message to email, new sticky, new reminder</source>
        <comment>ktaButton</comment>
        <translation>Envoyer le message par e-mail, vers une note, vers un rappel</translation>
    </message>
    <message>
        <source>Active channel (folder)</source>
        <comment>ktChannelCanvas</comment>
        <translation>Canal actif (dossier)</translation>
    </message>
    <message>
        <source>Message title</source>
        <comment>ktMessageCanvas</comment>
        <translation>Titre du message</translation>
    </message>
    <message>
        <source>Drag to adjust message play position</source>
        <comment>ktSlideArea</comment>
        <translation>Faire glisser pour régler la position de lecture</translation>
    </message>
    <message>
        <source>Set volume for current recording</source>
        <comment>ktVolumeButton</comment>
        <translation>Régler le volume de l&apos;enregistrement courant</translation>
    </message>
    <message>
        <source>Set interface playback bass</source>
        <comment>ktBassButton</comment>
        <translation>Régler les graves de lecture de l&apos;interface</translation>
    </message>
    <message>
        <source>Set interface playback treble</source>
        <comment>ktTrebleButton</comment>
        <translation>Régler les aigus de lecture de l&apos;interface</translation>
    </message>
    <message>
        <source>OK</source>
        <comment>kbOK</comment>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>kbCancel</comment>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Send</source>
        <comment>kbSend</comment>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Active Channel</source>
        <comment>kbActiveChannel</comment>
        <translation>Canal actif</translation>
    </message>
    <message>
        <source>All</source>
        <comment>kbAll</comment>
        <translation>Tous</translation>
    </message>
    <message>
        <source>Loading</source>
        <comment>ksLoading</comment>
        <translation>Chargement</translation>
    </message>
    <message>
        <source>Playing</source>
        <comment>ksPlaying</comment>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Recording</source>
        <comment>ksRecording</comment>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Preparing</source>
        <comment>ksPreparing</comment>
        <translation>Préparation</translation>
    </message>
    <message>
        <source>Sending</source>
        <comment>ksSending</comment>
        <translation>Envoi</translation>
    </message>
    <message>
        <source>Play</source>
        <comment>ksPlay</comment>
        <translation>Lire</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>ksStop</comment>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Record Message</source>
        <comment>ksRecordMessage</comment>
        <translation>Enregistrer un message</translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <comment>ksStopRecording</comment>
        <translation>Arrêter l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Next Message</source>
        <comment>ksNextMessage</comment>
        <translation>Message suivant</translation>
    </message>
    <message>
        <source>Previous Message</source>
        <comment>ksPreviousMessage</comment>
        <translation>Message précédent</translation>
    </message>
    <message>
        <source>Increment Channel</source>
        <comment>ksIncrementChannel</comment>
        <translation>Canal suivant</translation>
    </message>
    <message>
        <source>Decrement Channel</source>
        <comment>ksDecrementChannel</comment>
        <translation>Canal précédent</translation>
    </message>
    <message>
        <source>Channel</source>
        <comment>ksChannel</comment>
        <translation>Canal</translation>
    </message>
    <message>
        <source>Message</source>
        <comment>ksMessage</comment>
        <translation>Message</translation>
    </message>
    <message>
        <source>Hide Zembrolt</source>
        <comment>ksHideZembrolt</comment>
        <translation>Masquer Zembrolt</translation>
    </message>
    <message>
        <source>Show Zembrolt</source>
        <comment>ksShowZembrolt</comment>
        <translation>Afficher Zembrolt</translation>
    </message>
    <message>
        <source>Preferences</source>
        <comment>ksPWPreferences</comment>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Interface</source>
        <comment>ksPWInterface</comment>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Interface Settings</source>
        <comment>ksPWInterfaceSettings</comment>
        <translation>Réglages de l&apos;interface</translation>
    </message>
    <message>
        <source>Preferred Interface</source>
        <comment>ksPWPreferredInterface</comment>
        <translation>Interface préférée</translation>
    </message>
    <message>
        <source>Scroll interface down from menu bar on open</source>
        <comment>ksPWWindowPeek</comment>
        <translation>Dérouler l&apos;interface depuis la barre des menus</translation>
    </message>
    <message>
        <source>Display channel number with channel name</source>
        <comment>ksPWChannelNumbering</comment>
        <translation>Afficher le numéro du canal avec son nom</translation>
    </message>
    <message>
        <source>Display message number with message title</source>
        <comment>ksPWMessageNumbering</comment>
        <translation>Afficher le numéro du message avec son titre</translation>
    </message>
    <message>
        <source>Turn tool tips off</source>
        <comment>ksPWTooltips</comment>
        <translation>Désactiver les info-bulles</translation>
    </message>
    <message>
        <source>Confirm message deletion</source>
        <comment>ksPWConfirmDeletion</comment>
        <translation>Confirmer la suppression des messages</translation>
    </message>
    <message>
        <source>Warn before recording in background</source>
        <comment>ksPWWarnonrecord</comment>
        <translation>Avertir avant d&apos;enregistrer en arrière-plan</translation>
    </message>
    <message>
        <source>Alert Volume:</source>
        <comment>ksPWAlertVolume</comment>
        <translation>Alerte :</translation>
    </message>
    <message>
        <source>  Off                Medium                High</source>
        <comment>ksPWAlertVolumeSettings</comment>
        <translation>  Muet               Moyen                 Fort</translation>
    </message>
    <message>
        <source>Recording</source>
        <comment>ksPWRecordingChannels</comment>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Recording &#13;Channel Names</source>
        <comment>ksPWChannelNames</comment>
        <translation>Noms des canaux &#13;d&apos;enregistrement</translation>
    </message>
    <message>
        <source>Zembrolt Recordings Folder</source>
        <comment>ksPWRecordingsFolder</comment>
        <translation>Dossier Enregistrements Zembrolt</translation>
    </message>
    <message>
        <source>Show Location</source>
        <comment>ksPWShowLocation</comment>
        <translation>Voir le dossier</translation>
    </message>
    <message>
        <source>Recording Format</source>
        <comment>ksPWRecordingFormat</comment>
        <translation>Format d&apos;enregistrement</translation>
    </message>
    <message>
        <source>Voice Email</source>
        <comment>ksPWVoiceeMail</comment>
        <translation>E-mail vocal</translation>
    </message>
    <message>
        <source>Outgoing eMail Setup</source>
        <comment>ksPWOutGoingEmail</comment>
        <translation>Réglages de l&apos;e-mail sortant</translation>
    </message>
    <message>
        <source>eMail Client:</source>
        <comment>ksPWeMailClient</comment>
        <translation>Client e-mail :</translation>
    </message>
    <message>
        <source>Your email address:</source>
        <comment>ksPWeMailAddress</comment>
        <translation>Votre adresse e-mail :</translation>
    </message>
    <message>
        <source>Outgoing eMail Server (SMTP Address):</source>
        <comment>ksPWeMailServer</comment>
        <translation>Serveur d&apos;e-mail sortant (adresse SMTP) :</translation>
    </message>
    <message>
        <source>Advanced SMTP Settings</source>
        <comment>ksPWSMTPSettings</comment>
        <translation>Réglages SMTP avancés</translation>
    </message>
    <message>
        <source>SMTP Port Number</source>
        <comment>ksPWSMTPPort</comment>
        <translation>Numéro de port SMTP</translation>
    </message>
    <message>
        <source>Username</source>
        <comment>ksPWUsername</comment>
        <translation>Nom d&apos;utilisateur</translation>
    </message>
    <message>
        <source>Password</source>
        <comment>ksPWPassword</comment>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Enter username/password if your ISP uses SMTP authentication</source>
        <comment>ksPWeMailEnterUsername</comment>
        <translation>Nom d&apos;utilisateur et mot de passe si votre FAI exige l&apos;authentification SMTP</translation>
    </message>
    <message>
        <source>Help</source>
        <comment>ksPWHelp</comment>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Stickies</source>
        <comment>ksPWStickies</comment>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Stickies Settings</source>
        <comment>ksPWStickiesSettings</comment>
        <translation>Réglages des notes</translation>
    </message>
    <message>
        <source>Default Font:</source>
        <comment>ksPWStickiesFont</comment>
        <translation>Police par défaut :</translation>
    </message>
    <message>
        <source>Default Font Size:</source>
        <comment>ksPWStickiesFontSize</comment>
        <translation>Taille de police :</translation>
    </message>
    <message>
        <source>Default Color:</source>
        <comment>ksPWStickiesColor</comment>
        <translation>Couleur par défaut :</translation>
    </message>
    <message>
        <source>Find Outgoing Mail Server (SMTP) Information</source>
        <comment>ksPWFindSMTP</comment>
        <translation>Trouver les informations du serveur sortant (SMTP)</translation>
    </message>
    <message>
        <source>SMTP Server Lookup</source>
        <comment>ksSMTPLookup</comment>
        <translation>Recherche du serveur SMTP</translation>
    </message>
    <message>
        <source>Yellow</source>
        <comment>ksYellow</comment>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Blue</source>
        <comment>ksBlue</comment>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Green</source>
        <comment>ksGreen</comment>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Pink</source>
        <comment>ksPink</comment>
        <translation>Rose</translation>
    </message>
    <message>
        <source>Purple</source>
        <comment>ksPurple</comment>
        <translation>Violet</translation>
    </message>
    <message>
        <source>Gray</source>
        <comment>ksGray</comment>
        <translation>Gris</translation>
    </message>
    <message>
        <source>Font</source>
        <comment>ksFont</comment>
        <translation>Police</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>ksSize</comment>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Style</source>
        <comment>ksStyle</comment>
        <translation>Style</translation>
    </message>
    <message>
        <source>Plain Text</source>
        <comment>ksPlainText</comment>
        <translation>Texte brut</translation>
    </message>
    <message>
        <source>Bold</source>
        <comment>ksBold</comment>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Italic</source>
        <comment>ksItalic</comment>
        <translation>Italique</translation>
    </message>
    <message>
        <source>Underline</source>
        <comment>ksUnderline</comment>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>Text</source>
        <comment>ksText</comment>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Color</source>
        <comment>ksColor</comment>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Recording Information</source>
        <comment>ksGIWRecordingInformation</comment>
        <translation>Informations sur l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Info</source>
        <comment>ksInfo</comment>
        <translation>Infos</translation>
    </message>
    <message>
        <source>Description</source>
        <comment>ksDescription</comment>
        <translation>Description</translation>
    </message>
    <message>
        <source>Message Title</source>
        <comment>ksMessageTitle</comment>
        <translation>Titre du message</translation>
    </message>
    <message>
        <source>Channel Number</source>
        <comment>ksChannelNumber</comment>
        <translation>Numéro du canal</translation>
    </message>
    <message>
        <source>Channel Name</source>
        <comment>ksChannelName</comment>
        <translation>Nom du canal</translation>
    </message>
    <message>
        <source>Duration</source>
        <comment>ksDuration</comment>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Date Created</source>
        <comment>ksDateCreated</comment>
        <translation>Date de création</translation>
    </message>
    <message>
        <source>Where</source>
        <comment>ksWhere</comment>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>ksKind</comment>
        <translation>Type</translation>
    </message>
    <message>
        <source>Bit Rate</source>
        <comment>ksBitRate</comment>
        <translation>Débit</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <comment>ksSampleRate</comment>
        <translation>Fréquence</translation>
    </message>
    <message>
        <source>Channels</source>
        <comment>ksChannels</comment>
        <translation>Canaux</translation>
    </message>
    <message>
        <source>Compression</source>
        <comment>ksCompression</comment>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Volume</source>
        <comment>ksVolume</comment>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Recording Settings</source>
        <comment>ksSPWSettings</comment>
        <translation>Réglages d&apos;enregistrement</translation>
    </message>
    <message>
        <source>Current Settings</source>
        <comment>ksSPWCurrentSettings</comment>
        <translation>Réglages actuels</translation>
    </message>
    <message>
        <source>Sample Size</source>
        <comment>ksSPWSize</comment>
        <translation>Taille d&apos;échantillon</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <comment>ksSPWRate</comment>
        <translation>Fréquence</translation>
    </message>
    <message>
        <source>Channels</source>
        <comment>ksSPWChannels</comment>
        <translation>Canaux</translation>
    </message>
    <message>
        <source>Set</source>
        <comment>ksSPWSet</comment>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Voice Reminder</source>
        <comment>ksVRWVoiceReminder</comment>
        <translation>Rappel vocal</translation>
    </message>
    <message>
        <source>Select Date and Time</source>
        <comment>ksVRWSelectReminder</comment>
        <translation>Choisir la date et l&apos;heure</translation>
    </message>
    <message>
        <source>Set</source>
        <comment>ksSet</comment>
        <translation>Régler</translation>
    </message>
    <message>
        <source>Select Time to Automatically Start Recording</source>
        <comment>ksRTWSelectTime</comment>
        <translation>Heure de démarrage automatique de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Recording Time</source>
        <comment>ksRTWRecordingTime</comment>
        <translation>Heure d&apos;enregistrement</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>ksStart</comment>
        <translation>Début</translation>
    </message>
    <message>
        <source>State</source>
        <comment>ksState</comment>
        <translation>État</translation>
    </message>
    <message>
        <source>Clear</source>
        <comment>ksClear</comment>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>ksClose</comment>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Delete Messages</source>
        <comment>ksDWDeleteMessages</comment>
        <translation>Supprimer des messages</translation>
    </message>
    <message>
        <source>Select Active Channel to delete messages in the current channel or All to delete all messages on all channels</source>
        <comment>ksDWSelectActiveChannel</comment>
        <translation>Choisissez Canal actif pour supprimer les messages du canal courant ou Tous pour supprimer tous les messages de tous les canaux</translation>
    </message>
    <message>
        <source>Delete Message</source>
        <comment>ksDWDeleteMessage</comment>
        <translation>Supprimer le message</translation>
    </message>
    <message>
        <source>Deleted message is moved to the Trash.</source>
        <comment>ksDWTrash</comment>
        <translation>Le message supprimé est placé dans la Corbeille.</translation>
    </message>
    <message>
        <source>Do not confirm each message deletion</source>
        <comment>ksDWConfirmDeletion</comment>
        <translation>Ne pas confirmer chaque suppression</translation>
    </message>
    <message>
        <source>Zembrolt Mail</source>
        <comment>ksMWZembroltMail</comment>
        <translation>Courrier Zembrolt</translation>
    </message>
    <message>
        <source>To</source>
        <comment>ksMWTo</comment>
        <translation>À</translation>
    </message>
    <message>
        <source>Subject</source>
        <comment>ksMWSubject</comment>
        <translation>Objet</translation>
    </message>
    <message>
        <source>You have Zembrolt audio mail</source>
        <comment>ksMWAudioMessage</comment>
        <translation>Vous avez un message audio Zembrolt</translation>
    </message>
    <message>
        <source>Audio message attached</source>
        <comment>ksMWAttachment</comment>
        <translation>Message audio en pièce jointe</translation>
    </message>
    <message>
        <source>Click the attachment to listen to your QuickTime audio message.</source>
        <comment>ksMWNormalBodyText</comment>
        <translation>Cliquez sur la pièce jointe pour écouter votre message audio QuickTime.</translation>
    </message>
    <message>
        <source>Zembrolt Update</source>
        <comment>ksUWZembroltUpdate</comment>
        <translation>Mise à jour de Zembrolt</translation>
    </message>
    <message>
        <source>No update available</source>
        <comment>ksUWNoUpdate</comment>
        <translation>Aucune mise à jour disponible</translation>
    </message>
    <message>
        <source>Warning</source>
        <comment>ksWarning</comment>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>You have clicked outside of Zembrolt while recording.</source>
        <comment>ksBRWRecordingWarning</comment>
        <translation>Vous avez cliqué en dehors de Zembrolt pendant un enregistrement.</translation>
    </message>
    <message>
        <source>About Zembrolt</source>
        <comment>ksAZWAboutZembrolt</comment>
        <translation>À propos de Zembrolt</translation>
    </message>
    <message>
        <source>About</source>
        <comment>ksAZWAbout</comment>
        <translation>À propos</translation>
    </message>
    <message>
        <source>A quick and easy to use voice message recorder</source>
        <comment>ksAZWKeyNoteLine1</comment>
        <translation>Un enregistreur de messages vocaux simple et rapide</translation>
    </message>
    <message>
        <source>Easy message access</source>
        <comment>KSAZWKeyNoteLine2</comment>
        <translation>Accès facile aux messages</translation>
    </message>
    <message>
        <source>Easy message organization</source>
        <comment>ksAZWKeyNoteLine3</comment>
        <translation>Organisation facile des messages</translation>
    </message>
    <message>
        <source>Voice eMail</source>
        <comment>ksAZWKeyNoteLine4</comment>
        <translation>E-mail vocal</translation>
    </message>
    <message>
        <source>© 2024 Velmor Sound Works. All rights reserved.</source>
        <comment>ksAZWKeyNoteCopyRight</comment>
        <translation>© 2024 Velmor Sound Works. Tous droits réservés.</translation>
    </message>
    <message>
        <source>Zembrolt © 2003-2024 Velmor Sound Works. Zembrolt and the Zembrolt logo are trademarks of Velmor Sound Works. All rights reserved. This program is protected by copyright law.</source>
        <comment>ksAZWCopyright</comment>
        <translation>Zembrolt © 2003-2024 Velmor Sound Works. Zembrolt et le logo Zembrolt sont des marques de Velmor Sound Works. Tous droits réservés. Ce programme est protégé par le droit d&apos;auteur.</translation>
    </message>
    <message>
        <source>Every voice worth keeping</source>
        <comment>ksVelmorish</comment>
        <translation>Chaque voix mérite d&apos;être gardée</translation>
    </message>
    <message>
        <source>Credits</source>
        <comment>ksCredits</comment>
        <translation>Crédits</translation>
    </message>
    <message>
        <source>Software Design and Development</source>
        <comment>ksAZWSoftwareDesign</comment>
        <translation>Conception et développement du logiciel</translation>
    </message>
    <message>
        <source>Plugin Development</source>
        <comment>ksAZWPluginDevelopment</comment>
        <translation>Développement des modules</translation>
    </message>
    <message>
        <source>Graphics Design</source>
        <comment>ksAZWGraphicsDesign</comment>
        <translation>Conception graphique</translation>
    </message>
    <message>
        <source>Contact</source>
        <comment>ksContact</comment>
        <translation>Contact</translation>
    </message>
    <message>
        <source>Contact Us</source>
        <comment>ksContactUs</comment>
        <translation>Nous contacter</translation>
    </message>
    <message>
        <source>Web</source>
        <comment>ksWeb</comment>
        <translation>Web</translation>
    </message>
    <message>
        <source>Email</source>
        <comment>ksEmail</comment>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Support</source>
        <comment>ksSupport</comment>
        <translation>Assistance</translation>
    </message>
    <message>
        <source>QuickStart</source>
        <comment>ksQSWQuickStart</comment>
        <translation>Démarrage rapide</translation>
    </message>
    <message>
        <source>Record message. Click again to stop. Alt-click to pause.</source>
        <comment>ksQSWRecord</comment>
        <translation>Enregistrer un message. Cliquez à nouveau pour arrêter. Alt-clic pour la pause.</translation>
    </message>
    <message>
        <source>Play message. Click again to stop.</source>
        <comment>ksQSWPlay</comment>
        <translation>Lire le message. Cliquez à nouveau pour arrêter.</translation>
    </message>
    <message>
        <source>Go to previous message. CTRL-click to goto first messsage.</source>
        <comment>ksQSWRewind</comment>
        <translation>Aller au message précédent. CTRL-clic pour aller au premier message.</translation>
    </message>
    <message>
        <source>Go to next message. CTRL-click to go to last message.</source>
        <comment>ksQSWForward</comment>
        <translation>Aller au message suivant. CTRL-clic pour aller au dernier message.</translation>
    </message>
    <message>
        <source>Delete message.</source>
        <comment>ksQSWDelete</comment>
        <translation>Supprimer le message.</translation>
    </message>
    <message>
        <source>Increment message channel. CTRL-click to decrement.</source>
        <comment>ksQSWIncrement</comment>
        <translation>Canal de messages suivant. CTRL-clic pour le précédent.</translation>
    </message>
    <message>
        <source>Send message to eMail, Sticky, QuickTime or iTunes.</source>
        <comment>ksQSWSend</comment>
        <translation>Envoyer le message par e-mail, vers une note, QuickTime ou iTunes.</translation>
    </message>
    <message>
        <source>Sound input volume meter.</source>
        <comment>ksQSWVolumeMeter</comment>
        <translation>Vumètre de l&apos;entrée audio.</translation>
    </message>
    <message>
        <source>Message name. Click to toggle message date/name title.</source>
        <comment>ksQSWMessageCounter</comment>
        <translation>Nom du message. Cliquez pour alterner date et titre.</translation>
    </message>
    <message>
        <source>Channel number or name. Click to toggle name/number.</source>
        <comment>ksQSWChannelCounter</comment>
        <translation>Numéro ou nom du canal. Cliquez pour alterner nom et numéro.</translation>
    </message>
    <message>
        <source>Status Indicator: Green during play, red during record or delete.</source>
        <comment>ksQSWIndicatorLight</comment>
        <translation>Voyant d&apos;état : vert en lecture, rouge en enregistrement ou suppression.</translation>
    </message>
    <message>
        <source>Turn Tooltips off in Preferences.</source>
        <comment>ksQSWTooltips</comment>
        <translation>Désactivez les info-bulles dans les Préférences.</translation>
    </message>
    <message>
        <source>Select Help menu Zembrolt Help for control and alt-click and keyboard controls.</source>
        <comment>ksQSWOptionClick</comment>
        <translation>Menu Aide, Aide Zembrolt : commandes ctrl, alt-clic et clavier.</translation>
    </message>
    <message>
        <source>Zembrolt Help</source>
        <comment>ksZHWZBHelp</comment>
        <translation>Aide Zembrolt</translation>
    </message>
    <message>
        <source>Zembrolt is easy to use.  Use either the mouse or keyboard to record, play and manage your messages. Zembrolt ctrl-key options provide addiational functionality</source>
        <comment>ksZHWEasyToUse</comment>
        <translation>Zembrolt est simple à utiliser.  Utilisez la souris ou le clavier pour enregistrer, lire et gérer vos messages. Les options de la touche ctrl de Zembrolt offrent des fonctions supplémentaires</translation>
    </message>
    <message>
        <source>Recording Messages</source>
        <comment>ksZHWRecordingMessages</comment>
        <translation>Enregistrer des messages</translation>
    </message>
    <message>
        <source>Playing Messages</source>
        <comment>ksZHWPlayingMessages</comment>
        <translation>Lire des messages</translation>
    </message>
    <message>
        <source>Managing Messages</source>
        <comment>ksZHWManagingMessages</comment>
        <translation>Gérer les messages</translation>
    </message>
    <message>
        <source>Voice Stickies</source>
        <comment>ksZHWVoiceStickies</comment>
        <translation>Notes vocales</translation>
    </message>
    <message>
        <source>Press the Control key to view Control key options.</source>
        <comment>ksZHWPressControl</comment>
        <translation>Appuyez sur la touche Contrôle pour voir ses options.</translation>
    </message>
    <message>
        <source>Control Key or Alt Key + Button or Key</source>
        <comment>ksZHWControlKeyOptionKey</comment>
        <translation>Touche Contrôle ou Alt + bouton ou touche</translation>
    </message>
    <message>
        <source>Button              Key                   Function</source>
        <comment>ksZHWButtonKeyFunction</comment>
        <translation>Bouton              Touche                Fonction</translation>
    </message>
    <message>
        <source>Return</source>
        <comment>ksZHWReturn</comment>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Record</source>
        <comment>ksZHWRecord</comment>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Record message into the active &apos;channel&apos;. Recording can continue after launching other applications.  Quit, while recording aborts message.</source>
        <comment>ksZHWRecordMessage</comment>
        <translation>Enregistre un message dans le &apos;canal&apos; actif. L&apos;enregistrement continue après le lancement d&apos;autres applications.  Quitter pendant l&apos;enregistrement annule le message.</translation>
    </message>
    <message>
        <source>Send</source>
        <comment>ksZHWSend</comment>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Attach message to email for sending voice email. A default email client must first be selected in Preferences. Optionally send to QuickTime or iTunes. If sent to iTunes the iTunes recording/track may be converted to MP3.</source>
        <comment>ksZHWAttachMessage</comment>
        <translation>Joint le message à un e-mail pour envoyer un message vocal. Un client de messagerie par défaut doit d&apos;abord être choisi dans les Préférences. Envoi possible aussi vers QuickTime ou iTunes. Dans iTunes, l&apos;enregistrement ou la piste peut être converti en MP3.</translation>
    </message>
    <message>
        <source>Pause</source>
        <comment>ksZHWPause</comment>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Pause Recording</source>
        <comment>ksZHWPauseRecording</comment>
        <translation>Suspendre l&apos;enregistrement</translation>
    </message>
    <message>
        <source>space</source>
        <comment>ksZHWSpace</comment>
        <translation>espace</translation>
    </message>
    <message>
        <source>Play</source>
        <comment>ksZHWPlay</comment>
        <translation>Lire</translation>
    </message>
    <message>
        <source>Play message. Click again to stop playing. </source>
        <comment>ksZHWPlayMessage</comment>
        <translation>Lit le message. Cliquez à nouveau pour arrêter la lecture. </translation>
    </message>
    <message>
        <source>Zembrolt plays through the current and next messages while ctrl is pressed.</source>
        <comment>ksZHWOptionClickPlayThrough</comment>
        <translation>Zembrolt lit le message courant puis les suivants tant que ctrl est enfoncée.</translation>
    </message>
    <message>
        <source>Rewind</source>
        <comment>ksZHWRewind</comment>
        <translation>Reculer</translation>
    </message>
    <message>
        <source>Go to previous message. If a message is already playing the previous message starts playing.</source>
        <comment>ksZHWGotoPrevious</comment>
        <translation>Aller au message précédent. Si un message est en cours de lecture, le message précédent est lu.</translation>
    </message>
    <message>
        <source>Go to the first message in the channel.</source>
        <comment>ksZHWOptionClickGotoFirst</comment>
        <translation>Aller au premier message du canal.</translation>
    </message>
    <message>
        <source>Forward</source>
        <comment>ksZHWForward</comment>
        <translation>Avancer</translation>
    </message>
    <message>
        <source>Go to next message. If a message is already playing the next message starts playing.</source>
        <comment>ksZHWGotoNext</comment>
        <translation>Aller au message suivant. Si un message est en cours de lecture, le message suivant est lu.</translation>
    </message>
    <message>
        <source>Go to the last message in the channel.</source>
        <comment>ksZHWOptionClickGotoLast</comment>
        <translation>Aller au dernier message du canal.</translation>
    </message>
    <message>
        <source>Slide-bar</source>
        <comment>ksZHWSlidebar</comment>
        <translation>Curseur</translation>
    </message>
    <message>
        <source>                        Drag the under-arrow to any start time then play message.  Playback can be paused in this mode.</source>
        <comment>ksZHWDragArrow</comment>
        <translation>                        Faites glisser la flèche jusqu&apos;au point de départ, puis lisez le message.  La lecture peut alors être mise en pause.</translation>
    </message>
    <message>
        <source>Titleing</source>
        <comment>ksZHWTitleing</comment>
        <translation>Titrage</translation>
    </message>
    <message>
        <source>Use the edit field to enter a message title.  Press the Return button to add the title to the message. The message title will be displayed. Optionally display message number with title.</source>
        <comment>ksZHWOptionClickMessageTitle</comment>
        <translation>Saisissez le titre dans le champ d&apos;édition, puis appuyez sur Retour pour le donner au message. Le titre s&apos;affiche, au choix avec le numéro du message.</translation>
    </message>
    <message>
        <source>Sound Controls</source>
        <comment>ksZHWSoundControls</comment>
        <translation>Réglages audio</translation>
    </message>
    <message>
        <source>Volume control sets volume for the current recording.  Bass and Treble controls set tone for all recordings.</source>
        <comment>ksZHWSoundSettings</comment>
        <translation>Le réglage du volume agit sur l&apos;enregistrement courant.  Les réglages des graves et des aigus agissent sur tous les enregistrements.</translation>
    </message>
    <message>
        <source>Channel Counter</source>
        <comment>ksZHWChannelCounter</comment>
        <translation>Compteur de canaux</translation>
    </message>
    <message>
        <source>Message Counter</source>
        <comment>ksZHWMessageCounter</comment>
        <translation>Compteur de messages</translation>
    </message>
    <message>
        <source>Increment channel.</source>
        <comment>ksZHWIncrementChannel</comment>
        <translation>Canal suivant.</translation>
    </message>
    <message>
        <source>Decrement the channel number.</source>
        <comment>ksZHWOptionClickDecrementChannel</comment>
        <translation>Diminuer le numéro du canal.</translation>
    </message>
    <message>
        <source>Display</source>
        <comment>ksZHWDisplay</comment>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>If you have named a channel (Preferences), toggle display of channel name or number.</source>
        <comment>ksZHWToggleChannelName</comment>
        <translation>Si vous avez nommé un canal (Préférences), alterne l&apos;affichage du nom ou du numéro du canal.</translation>
    </message>
    <message>
        <source>Toggle message date or number/title.</source>
        <comment>ksZHWToggleMessageTitle</comment>
        <translation>Alterne entre la date et le numéro/titre du message.</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>ksZHWDelete</comment>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>ksZHWDelete2</comment>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete message. Deleted messages are moved to the Trash Folder.</source>
        <comment>ksZHWDeleteMessage</comment>
        <translation>Supprime le message. Les messages supprimés sont placés dans la Corbeille.</translation>
    </message>
    <message>
        <source>Open the message delete dialogue box  with options to delete all messages on the active channel or all messages in all channels. Deleted messages are moved to the Trash Folder.</source>
        <comment>ksZHWOptionClickDeleteAllMessages</comment>
        <translation>Ouvre la boîte de dialogue de suppression  pour supprimer tous les messages du canal actif ou tous les messages de tous les canaux. Les messages supprimés sont placés dans la Corbeille.</translation>
    </message>
    <message>
        <source>To make a Sticky from an existing recording message:</source>
        <comment>ksZHWMakeSticky</comment>
        <translation>Pour créer une note à partir d&apos;un message enregistré :</translation>
    </message>
    <message>
        <source>Select &apos;Send to Sticky&apos; from the interface @ or Send button.</source>
        <comment>ksZHWSelectSend</comment>
        <translation>Choisissez &apos;Envoyer vers une note&apos; avec le bouton @ ou Envoyer de l&apos;interface.</translation>
    </message>
    <message>
        <source>To make a new Sticky recording:</source>
        <comment>ksZHWNewSticky</comment>
        <translation>Pour créer une nouvelle note enregistrée :</translation>
    </message>
    <message>
        <source>Select &apos;Make Sticky&apos; from the Tools menu, then press the sticky record button to record.</source>
        <comment>ksZHWSelectMake</comment>
        <translation>Choisissez &apos;Créer une note&apos; dans le menu Outils, puis appuyez sur le bouton d&apos;enregistrement de la note.</translation>
    </message>
    <message>
        <source>Text edit menus</source>
        <comment>ksZHWTextEditMenus</comment>
        <translation>Menus d&apos;édition du texte</translation>
    </message>
    <message>
        <source>Delete sticky</source>
        <comment>ksZHWDeleteSticky</comment>
        <translation>Supprimer la note</translation>
    </message>
    <message>
        <source>Open/Close Sticky</source>
        <comment>ksZHWOpenCloseSticky</comment>
        <translation>Ouvrir/fermer la note</translation>
    </message>
    <message>
        <source>Text area</source>
        <comment>ksZHWTextArea</comment>
        <translation>Zone de texte</translation>
    </message>
    <message>
        <source>Sticky background area</source>
        <comment>ksZHWStickyBackground</comment>
        <translation>Fond de la note</translation>
    </message>
    <message>
        <source>Status light: Green-play, red-recording</source>
        <comment>ksZHWStickyStatusLight</comment>
        <translation>Voyant d&apos;état : vert-lecture, rouge-enregistrement</translation>
    </message>
    <message>
        <source>Sticky title:  Ctrl-click to edit.</source>
        <comment>ksZHWStickyTitle</comment>
        <translation>Titre :  ctrl-clic pour le modifier.</translation>
    </message>
    <message>
        <source>Play/record button.</source>
        <comment>ksZHWPlayRecordButton</comment>
        <translation>Bouton lecture/enreg.</translation>
    </message>
    <message>
        <source>What is required so other users can receive my voice email?</source>
        <comment>ksFWVoiceEmail</comment>
        <translation>Que faut-il pour que d&apos;autres puissent recevoir mes e-mails vocaux ?</translation>
    </message>
    <message>
        <source>Zembrolt  files are in QuickTime format, therefore: For Mac users the process is fairly automatic - - just hit the play button that appears in the email. Windows users may need to download QuickTime for Windows from quicktime.example.com then double click the .mov file attached to the email.  Note that some email clients, however, do not always handle file encoding properly - in which case the voice message may not be usable.&#13;  </source>
        <comment>ksFWVoiceEmailAnswer</comment>
        <translation>Les fichiers Zembrolt  sont au format QuickTime, donc : pour les utilisateurs Mac, c&apos;est pratiquement automatique - - il suffit de cliquer sur le bouton de lecture qui apparaît dans l&apos;e-mail. Les utilisateurs Windows devront peut-être télécharger QuickTime pour Windows depuis quicktime.example.com puis double-cliquer sur le fichier .mov joint à l&apos;e-mail.  Notez cependant que certains clients de messagerie ne gèrent pas toujours correctement l&apos;encodage des fichiers - auquel cas le message vocal risque d&apos;être inutilisable.&#13;  </translation>
    </message>
    <message>
        <source>How can I make the recording file sizes smaller?</source>
        <comment>ksFWRecordingSize</comment>
        <translation>Comment réduire la taille des fichiers d&apos;enregistrement ?</translation>
    </message>
    <message>
        <source>The size of the recording file is dependent on the audio compression selected prior to recording. Uncompressed audio files can be very large. A file recorded in mono is half the size as a stereo file. A file recorded in mono using IMA 4:1 compression is one-eighth the size of an uncompressed stereo file and so on. IMA 4: (the default compression) is excellent for general recording. For Voice email, use the QDesign compression but you need a fast computer for no drops.  QualComm is also good for email.  Recording compression is selectable from the Zembrolt Edit menu Sound Preferences.&#13;  </source>
        <comment>ksFWRecordingSizeAnswer</comment>
        <translation>La taille du fichier d&apos;enregistrement dépend de la compression audio choisie avant l&apos;enregistrement. Les fichiers audio non compressés peuvent être très volumineux. Un fichier enregistré en mono fait la moitié de la taille d&apos;un fichier stéréo. Un fichier enregistré en mono avec la compression IMA 4:1 fait un huitième de la taille d&apos;un fichier stéréo non compressé, et ainsi de suite. IMA 4:1 (la compression par défaut) convient parfaitement à l&apos;enregistrement courant. Pour l&apos;e-mail vocal, utilisez la compression QDesign, mais il faut un ordinateur rapide pour éviter les pertes.  QualComm convient aussi pour l&apos;e-mail.  La compression d&apos;enregistrement se choisit dans le menu Édition de Zembrolt, Préférences audio.&#13;  </translation>
    </message>
    <message>
        <source>Can I convert recordings to MP3 format?</source>
        <comment>ksFWMP3</comment>
        <translation>Puis-je convertir mes enregistrements au format MP3 ?</translation>
    </message>
    <message>
        <source>Yes.  iTunes is used to convert the file.       Click the @ button on the recording interface and select &apos;Send to iTunes&apos;. iTunes will open, receive a copy of the message and automatically convert it to MP3. On Windows the conversion will not occur automatically - use the Advanced menu, convert option. Compressing in Zembrolt IMA 4:1 (mono) then converting to MP3 results in the smallest recording file sizes.&#13;  &#13;&#13;</source>
        <comment>ksFWMP3Answer</comment>
        <translation>Oui.  La conversion se fait avec iTunes.       Cliquez sur le bouton @ de l&apos;interface d&apos;enregistrement et choisissez &apos;Envoyer vers iTunes&apos;. iTunes s&apos;ouvre, reçoit une copie du message et le convertit automatiquement en MP3. Sous Windows, la conversion n&apos;est pas automatique - utilisez l&apos;option de conversion du menu Avancé. Compresser en IMA 4:1 (mono) dans Zembrolt puis convertir en MP3 donne les fichiers d&apos;enregistrement les plus petits.&#13;  &#13;&#13;</translation>
    </message>
    <message>
        <source>Does Zembrolt voice email work with my email client (AOL, Eudora etc.)?</source>
        <comment>ksFWSendEmail</comment>
        <translation>L&apos;e-mail vocal de Zembrolt fonctionne-t-il avec mon client de messagerie (AOL, Eudora, etc.) ?</translation>
    </message>
    <message>
        <source>On Macintosh, Zembrolt can automatically attach a voice message to OS X Mail, AOL, Entourage, Eudora or Outlook.  For other email clients use the Zembrolt Message Palette (Tools menu) drag and drop.  Automatic Voice Message attachment will be added to other email clients when they make it possible to do so&#13;&#13;  </source>
        <comment>ksFWSendEmailAnswer</comment>
        <translation>Sur Macintosh, Zembrolt peut joindre automatiquement un message vocal à OS X Mail, AOL, Entourage, Eudora ou Outlook.  Pour les autres clients de messagerie, utilisez le glisser-déposer depuis la palette de messages Zembrolt (menu Outils).  La pièce jointe automatique sera proposée pour d&apos;autres clients de messagerie dès que ceux-ci le permettront&#13;&#13;  </translation>
    </message>
</context>
</TS>
