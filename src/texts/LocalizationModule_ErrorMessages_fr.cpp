// The French numbered messages: a title, "_" and an explanation, or an explanation alone.
// Entries that end in a blank or a colon have text appended by their callers.
// Entry 137 holds the interface marker, which the message box replaces when it shows it.

#include "texts/LocalizationModule_Tables.h"

namespace LocalizationModule {

namespace {

// Supplies the French texts for the shared table mZB_ERROR. The list of number and text pairs is
// handed by ErrorMessages_fr to StoreErrorEntries, which turns each text into a QString and
// overwrites the entry with that number. LoadErrorMessages takes this path when ksLanguage
// compares equal to "french" without regard to case, and it renews mZB_ERROR beforehand. Code that
// shows a message then finds it by number alone, so a number has to keep the same meaning here as
// in the German table.
const ErrorEntry kFrench[] = {
    {1, "Erreur de note_Aucun ordre de tri des notes n'est indiqué."},
    {2, "Erreur de note_Une erreur s'est produite lors de la disposition des notes."},
    {3, "Erreur de note_Une erreur s'est produite lors de l'initialisation des menus des notes."},
    {5,
     "Erreur de note_Impossible de créer une note à partir de l'enregistrement. Le fichier "
     "d'enregistrement interne est manquant."},
    {8, "Erreur de note_Une erreur s'est produite lors de la création d'une note vocale."},
    {9, "Erreur_Erreur à l'ouverture du fichier du message."},
    {10, "Erreur de note_Une erreur s'est produite lors de la création du menu Choisir une note."},
    {11,
     "Erreur de note_Référence de fichier d'enregistrement incorrecte. Impossible de créer le "
     "fichier d'enregistrement de la note."},
    {12, "Erreur de l'API QuickTime_Impossible d'enregistrer. Veuillez réessayer."},
    {13,
     "Erreur de note_Une erreur s'est produite lors de l'enregistrement du message de la note.  "
     "Rechargement."},
    {14, "Erreur_Une erreur s'est produite lors de la sauvegarde du message.  Veuillez réessayer."},
    {15, "Erreur de note_Une erreur s'est produite lors de la sauvegarde des données de la note."},
    {16, "Erreur de note_Impossible de stocker les informations de la note."},
    {17, "Erreur de note_Impossible de sauvegarder les informations de la note."},
    {19, "Erreur de note_Un problème est survenu lors de la sauvegarde des informations de la note."},
    {20, "Erreur de note_Note non supprimée. Impossible d'accéder à la Corbeille."},
    {21, "Erreur de note_Impossible de trouver le fichier de la note à supprimer."},
    {22,
     "Erreur de note_Impossible d'ouvrir le fichier du message de la note. Chemin incorrect ou "
     "fichier inexistant."},
    {26, "Erreur_Une erreur s'est produite pendant Tout remplacer"},
    {27, "Erreur de rappel_Impossible de créer le rappel."},
    {28,
     "Erreur de rappel_Impossible d'envoyer le message au rappel vocal. Aucun chemin vers le "
     "fichier."},
    {29, "Erreur inattendue_Zembrolt a rencontré une erreur inattendue et doit quitter."},
    {30, "Erreur_Une erreur s'est produite lors du lancement de Zembrolt."},
    {32, "Erreur_Une erreur s'est produite lors de l'activation de Zembrolt."},
    {33, "Erreur_Un problème est survenu lors de l'activation des menus. Désolé."},
    {34, "Erreur_Une erreur s'est produite dans le menu de la zone de notification de Zembrolt."},
    {35, "Erreur_Une erreur s'est produite lors du chargement des préférences.  Redémarrez."},
    {36, "Erreur_Une erreur s'est produite lors de la sauvegarde des préférences."},
    {38,
     "Police manquante_Impossible de charger la police 04b-08. Le PLir avazevazo ne s'affichera "
     "pas correctement."},
    {41, "Erreur_Une erreur s'est produite lors de la vérification des fichiers de Zembrolt."},
    {43, "Avertissement_Le fichier de préférences de Zembrolt a été supprimé."},
    {44, "Erreur_Une erreur s'est produite lors de l'initialisation."},
    {45, "Erreur_Une erreur s'est produite lors de l'initialisation des menus.  Désolé."},
    {46,
     "Erreur du menu Messages_Un problème est survenu lors de l'activation de l'article Choisir "
     "un message, qui risque de ne pas être disponible."},
    {50, "Erreur_Une erreur s'est produite lors de la vérification des fichiers."},
    {53,
     "Erreur du menu Messages_Une erreur s'est produite lors de la création d'un article du menu "
     "Choisir un message. Choisir un message risque de ne pas être disponible."},
    {54, "Erreur_Le fichier d'enregistrement est endommagé et ne peut pas être utilisé."},
    {55, "Erreur_Impossible d'activer le fichier d'enregistrement."},
    {57, "Nom d'enregistrement incorrect_Rechargement des fichiers d'enregistrement de Zembrolt."},
    {58, "Erreur_Erreur à la fermeture du canal audio."},
    {59, "Erreur de l'API QuickTime_Impossible de créer l'instance de QTMovieCreationClass."},
    {60,
     "Erreur de l'API QuickTime_Impossible d'obtenir une nouvelle session d'acquisition QuickTime."},
    {61, "Erreur de l'API QuickTime_Impossible de créer le canal audio, le canal existe déjà."},
    {62,
     "Erreur de l'API QuickTime_Impossible d'allouer le canal audio. Causes possibles : micro non "
     "disponible, une autre application utilise le canal audio, ou QuickTime doit être mis à jour "
     "ou il lui manque un composant (installation complète de QuickTime requise).  Zembrolt ne "
     "pourra pas enregistrer."},
    {63,
     "Erreur de l'API QuickTime_Impossible de créer un nouveau canal audio QuickTime. Vérifiez le "
     "périphérique d'entrée audio et les réglages des préférences audio. Zembrolt ne pourra pas "
     "enregistrer."},
    {64, "Erreur de l'API QuickTime_Impossible de créer l'instance de QTGrabber."},
    {65, "Erreur de l'API QuickTime_Impossible d'initialiser le module d'acquisition QuickTime."},
    {66,
     "Erreur de l'API QuickTime_Impossible de créer le canal audio QuickTime, le canal existe "
     "déjà."},
    {67,
     "Erreur de l'API QuickTime_Impossible d'allouer le canal audio. Causes possibles : micro non "
     "disponible, une autre application utilise le canal audio, ou QuickTime doit être mis à jour "
     "ou il lui manque un composant (installation complète de QuickTime requise).  Zembrolt ne "
     "pourra pas enregistrer."},
    {69,
     "Erreur_Une erreur s'est produite lors de l'initialisation du canal audio. Impossible "
     "d'enregistrer."},
    {70, "Erreur_Erreur au chargement du message."},
    {71, "Erreur de l'API QuickTime_Impossible de mettre l'enregistrement en pause, arrêt."},
    {72, "Erreur_Une erreur s'est produite pendant la lecture du message. Désolé."},
    {73, "Avertissement_Impossible de créer le fichier des préférences audio de Zembrolt."},
    {74, "Erreur_Une erreur s'est produite lors de la sauvegarde des préférences audio."},
    {75, "Erreur de l'API QuickTime_Impossible de reprendre l'enregistrement."},
    {77,
     "Erreur de l'API QuickTime_Impossible d'utiliser le canal audio. Tentative de création d'un "
     "nouveau canal. Veuillez réessayer."},
    {78, "Aucun fichier d'enregistrement_Impossible de créer le fichier d'enregistrement."},
    {79,
     "Erreur de l'API QuickTime_Impossible d'allouer le canal audio. QuickTime 6.0.2 ou plus "
     "récent est requis, ou une autre application utilise le canal audio, ou il manque peut-être "
     "un composant QuickTime."},
    {80, "Erreur_Impossible d'écrire sur le volume ou dans le dossier."},
    {81, "Erreur_Impossible d'enregistrer - le disque, le volume ou le périphérique est plein."},
    {82,
     "Erreur_Impossible d'enregistrer. Aucun périphérique d'enregistrement choisi ou disponible. "
     "Veuillez choisir ou installer un périphérique d'enregistrement audio."},
    {83, "Erreur de l'API QuickTime_Impossible d'enregistrer dans le mode QuickTime actuel."},
    {85,
     "Erreur_Une erreur s'est produite pendant l'enregistrement du message.  Rechargement des "
     "enregistrements."},
    {86,
     "Erreur_Une erreur s'est produite à l'arrêt de l'enregistrement. Essayez une autre "
     "compression audio (Préférences audio)."},
    {87, "Erreur_Une erreur s'est produite lorsque l'enregistrement a été arrêté."},
    {90, "Erreur_Impossible de mettre à jour le titre du message."},
    {91, "Erreur_Impossible de traiter le fichier d'enregistrement."},
    {92,
     "Erreur_Une erreur s'est produite à l'ouverture du fichier d'enregistrement pour le modifier."},
    {93, "Erreur_Une erreur s'est produite lors de l'ajout de la piste vidéo au courrier Zembrolt."},
    {94,
     "Service introuvable_Impossible de trouver le programme du service de rappels vocaux de "
     "Zembrolt.  Veuillez réinstaller Zembrolt pour que les rappels vocaux fonctionnent."},
    {96,
     "Erreur des rappels Zembrolt_Une erreur s'est produite lors de la vérification des rappels "
     "vocaux."},
    {97, "Erreur_Impossible de restaurer les préférences audio de QuickTime."},
    {98, "Erreur_Impossible de sauvegarder les préférences audio."},
    {108, "Erreur_Impossible de sauvegarder la description du message."},
    {110, "Erreur_Une erreur s'est produite pendant l'enregistrement. Arrêt de l'enregistrement."},
    {117, "Erreur_Le fichier des préférences QuickTime de Zembrolt est manquant et va être recréé."},
    {118, "Erreur_Impossible d'ouvrir les préférences audio."},
    {119, "Erreur_Une erreur s'est produite lors de la sauvegarde des préférences audio. Désolé."},
    {120, "Erreur_Impossible de récupérer les préférences audio."},
    {121, "Erreur_Impossible de trouver le fichier des préférences audio."},
    {122,
     "Erreur_Une erreur s'est produite lors de la lecture des préférences audio. Les réglages "
     "d'enregistrement sont peut-être incorrects."},
    {123,
     "Erreur pendant l'enregistrement_Le fichier d'enregistrement n'a pas été créé ! Cause "
     "inconnue. Recherchez d'autres erreurs."},
    {124, "Un problème est survenu_Le fichier d'enregistrement est endommagé ou inconnu de QuickTime."},
    {126, "Erreur_Impossible de récupérer le titre du message."},
    {127, "Erreur_Impossible de trouver le message."},
    {128, "Erreur_Impossible de localiser le message."},
    {129, "Erreur_Impossible de localiser le message."},
    {130, "Oups_Un problème grave est survenu."},
    {131, "Erreur de note_Une erreur s'est produite lors de la création de la note."},
    {132, "Erreur_Erreur lors de la mise à jour des compteurs de l'interface : Canal  Message "},
    {133,
     "Erreur d'initialisation de la fenêtre_Une erreur s'est produite lors de l'application du "
     "masque de la fenêtre."},
    {134, "Erreur_Une erreur s'est produite lors du chargement de l'interface."},
    {135, "Aucune interface_Fichier d'interface vide (Nil)."},
    {136, "Aucune interface_Je ne parviens pas à ouvrir le fichier d'interface."},
    {137, "Erreur_Une erreur s'est produite lors du chargement de l'interface <interface>. Désolé."},
    {138, "Erreur_Impossible d'avancer - nom de fichier de message non valide."},
    {139,
     "Erreur_Une erreur s'est produite lors du passage au message suivant. Rechargement des "
     "enregistrements."},
    {140, "Erreur_Impossible de reculer - nom de fichier de message non valide."},
    {141,
     "Erreur_Une erreur s'est produite lors du retour au message précédent.  Rechargement des "
     "enregistrements."},
    {143,
     "Erreur_Une erreur s'est produite lors de la préparation du courrier Zembrolt.  Numéro ou "
     "fichier d'enregistrement non valide."},
    {144,
     "Aucun client de messagerie choisi_Choisissez un programme de messagerie dans les "
     "Préférences de Zembrolt pour envoyer des messages vocaux."},
    {145, "Erreur_Une erreur s'est produite lors de la préparation du courrier Zembrolt.  Désolé."},
    {146, "Erreur_Message non supprimé. Impossible d'accéder à la Corbeille."},
    {147, "Erreur_Impossible de supprimer le message."},
    {148, "Erreur_Une erreur s'est produite lors de la suppression du message. Désolé."},
    {150, "Supprimés_Les messages du canal ont été supprimés."},
    {151, "Erreur_Une erreur s'est produite lors de la suppression des messages du canal."},
    {153, "Supprimés_Tous les messages ont été supprimés."},
    {154, "Erreur_Une erreur s'est produite lors de la suppression de tous les messages. Désolé."},
    {155, "Erreur_Erreur lors du changement de canal. Désolé."},
    {156, "Erreur_Une erreur s'est produite lors du chargement d'un composant de l'interface. Désolé."},
    {157,
     "Erreur_Une erreur s'est produite lors de l'initialisation des composants de l'interface. "
     "Désolé."},
    {160,
     "Enregistrement programmé_Un enregistrement programmé était réglé mais va maintenant être "
     "annulé."},
    {161, "Effacée_L'image graphique de Zembrolt a été effacée du fichier d'enregistrement choisi."},
    {163, "Rien à effacer_L'enregistrement choisi ne contient pas l'image graphique de Zembrolt."},
    {164, "Erreur_Je ne parviens pas à trouver le fichier d'enregistrement."},
    {165, "Erreur d'envoi_Une erreur s'est produite lors de l'envoi du message."},
    {166, "Erreur_Nom de fichier de message non valide."},
    {167, "Erreur_Nom de fichier QT non valide."},
    {168,
     "Erreur_Une erreur s'est produite lors de la mise à jour de la liste de la fenêtre des "
     "messages."},
    {169, "Erreur_Je ne parviens pas à trouver le dossier Enregistrements Zembrolt."},
    {170, "Erreur_Erreur lors du rechargement du message."},
    {171,
     "Erreur_Une erreur s'est produite lors de la mise à jour de l'état de la fenêtre du "
     "gestionnaire."},
    {172, "Introuvable_Le fichier d'enregistrement est introuvable."},
    {173, "Erreur de suppression_Une erreur s'est produite lors de la suppression des messages."},
    {175, "Erreur de déplacement_Une erreur s'est produite lors du déplacement des enregistrements."},
    {179, "Erreur_Erreur lors du glisser-déposer du message vers le Finder. Désolé."},
    {182, "Déplacement des enregistrements_Déplacement du dossier Enregistrements Zembrolt vers "},
    {183, "Oups_Le dossier n'a pas pu être ouvert."},
    {186,
     "Configuration e-mail incomplète_La configuration du client e-mail de Zembrolt est "
     "incomplète. Votre adresse e-mail n'est pas définie."},
    {187,
     "Erreur_Le message ne peut pas être remis car le serveur est injoignable sur son port. Le "
     "port ne peut pas être atteint.  Cette erreur peut se produire en l'absence de connexion à "
     "Internet."},
    {188,
     "Erreur d'envoi du message_Une erreur s'est produite lors de l'envoi du message. Réessayez "
     "plus tard."},
    {189, "Erreur_Impossible de se connecter au serveur de messagerie."},
    {190, "Erreur de compression_Une erreur s'est produite lors de la compression du film."},
    {191, "Erreur de compression_Impossible d'ouvrir QuickTime."},
    {192, "Fichier multimédia incorrect_Le fichier multimédia ne contient aucun film."},
    {193,
     "Erreur de compression_Une erreur s'est produite lors de la compression de la carte postale."},
    {199, "Une erreur s'est produite pendant le traitement d'une erreur !  Fermeture.   "},
    {203, "Impossible d'ouvrir le fichier d'enregistrement."},
    {204, "Enregistré_Enregistrement converti et enregistré sur le Bureau :"},
    {205, "Erreur_Erreur lors de la conversion de l'enregistrement :"},
    {206, "Erreur_Impossible d'ouvrir l'exportateur AAC."},
    {207, "Erreur_Impossible de créer le fichier d'enregistrement. Erreur renvoyée : "},
    {208, "Oh, oh."},
    {209, "Erreur_Impossible de sauvegarder les réglages audio. Vérifiez l'accès au fichier."},
    {210, "Erreur_Un problème est survenu lors de la lecture des préférences audio."},
    {212, "Erreur_Impossible de mettre à jour et de charger le fichier d'enregistrement."},
    {214, "Impossible de trouver iTunes."},
    {215, "Une erreur s'est produite au démarrage d'iTunes."},
    {216, "Oups.  Impossible de copier l'image de l'interface - "},
    {218, "Supprimer le ou les rappels vocaux choisis ?"},
    {219, "Vous utilisez la version actuelle."},
    {220, "Le champ Nom est vide."},
    {221, "Impossible de compresser le message - le message était vide (Nil)."},
    {222, "Fichier d'origine dans "},
    {223, "Connexion établie ?"},
    {224, "est connecté"},
    {225, "non connecté"},
    {226, "Message envoyé"},
    {227, "Envoi terminé"},
    {228, "Impossible d'ouvrir le panneau de configuration Sons et périphériques audio de Windows."},
    {229, "Erreur de note_Impossible de mettre à jour le titre de la note."},
    {230, "Erreur de note_Cet enregistrement a déjà une note."},
};

}  // namespace

// Passes the whole array as a span, whose size follows from the initializer, so kFrench can grow
// without a change here. StoreErrorEntries walks it from first to last and assigns, for example,
// the text of {230, ...} to mZB_ERROR[230]. Calling it again stores the same texts once more and
// does no harm, but switching languages should go through LoadErrorMessages, because this function
// does not remove entries that an earlier language left at numbers kFrench does not list. QStrings
// that callers copied before a reload keep their old text.
void ErrorMessages_fr() { StoreErrorEntries(kFrench); }

}  // namespace LocalizationModule
