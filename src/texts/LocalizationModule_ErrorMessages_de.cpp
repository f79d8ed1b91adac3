// The German numbered messages: a title, "_" and an explanation, or an explanation alone.
// Entries that end in a blank or a colon have text appended by their callers.
// Entry 137 holds the interface marker, which the message box replaces when it shows it.

#include "texts/LocalizationModule_Tables.h"

namespace LocalizationModule {

namespace {

// Supplies the German texts for the shared table mZB_ERROR. The table below pairs each message
// number with its text, and ErrorMessages_de passes it whole to StoreErrorEntries, which converts
// each text from UTF-8 and assigns it to the entry of that number. LoadErrorMessages makes that
// call when ksLanguage gives "german" in any mix of cases, after it has renewed mZB_ERROR. This
// route is separate from the translator that InstallTranslator picks from the user's locale, so
// the language of these messages depends on ksLanguage alone.
const ErrorEntry kGerman[] = {
    {1, "Haftnotiz-Fehler_Keine Sortierreihenfolge für Haftnotizen angegeben."},
    {2, "Haftnotiz-Fehler_Beim Anordnen der Haftnotizen ist ein Fehler aufgetreten."},
    {3, "Haftnotiz-Fehler_Beim Initialisieren der Haftnotiz-Menüs ist ein Fehler aufgetreten."},
    {5,
     "Haftnotiz-Fehler_Aus der Aufnahme kann keine Haftnotiz erstellt werden. Die interne "
     "Aufnahmedatei fehlt."},
    {8, "Haftnotiz-Fehler_Beim Erstellen einer Sprach-Haftnotiz ist ein Fehler aufgetreten."},
    {9, "Fehler_Fehler beim Öffnen der Nachrichtendatei."},
    {10, "Haftnotiz-Fehler_Beim Aufbau des Menüs „Haftnotiz wählen“ ist ein Fehler aufgetreten."},
    {11,
     "Haftnotiz-Fehler_Ungültiger Verweis auf die Aufnahmedatei. Die Aufnahmedatei der Haftnotiz "
     "kann nicht erstellt werden."},
    {12, "QuickTime-API-Fehler_Aufnahme nicht möglich. Bitte erneut versuchen."},
    {13,
     "Haftnotiz-Fehler_Bei der Aufnahme der Haftnotiz-Nachricht ist ein Fehler aufgetreten.  Wird "
     "neu geladen."},
    {14, "Fehler_Beim Speichern der Nachricht ist ein Fehler aufgetreten.  Bitte erneut versuchen."},
    {15, "Haftnotiz-Fehler_Beim Speichern der Haftnotiz-Daten ist ein Fehler aufgetreten."},
    {16, "Haftnotiz-Fehler_Die Haftnotiz-Informationen können nicht abgelegt werden."},
    {17, "Haftnotiz-Fehler_Die Haftnotiz-Informationen können nicht gespeichert werden."},
    {19, "Haftnotiz-Fehler_Beim Speichern der Haftnotiz-Informationen gab es ein Problem."},
    {20, "Haftnotiz-Fehler_Haftnotiz nicht gelöscht. Kein Zugriff auf den Papierkorb."},
    {21, "Haftnotiz-Fehler_Die zu löschende Haftnotiz-Datei wurde nicht gefunden."},
    {22,
     "Haftnotiz-Fehler_Die Nachrichtendatei der Haftnotiz kann nicht geöffnet werden. Falscher "
     "Pfad oder nicht vorhanden."},
    {26, "Fehler_Bei „Alle ersetzen“ ist ein Fehler aufgetreten"},
    {27, "Erinnerungsfehler_Die Erinnerung kann nicht erstellt werden."},
    {28,
     "Erinnerungsfehler_Die Nachricht kann nicht an die Spracherinnerung gesendet werden. Kein "
     "Pfad zur Datei."},
    {29,
     "Unerwarteter Fehler_Zembrolt ist auf einen unerwarteten Fehler gestoßen und muss beendet "
     "werden."},
    {30, "Fehler_Beim Starten von Zembrolt ist ein Fehler aufgetreten."},
    {32, "Fehler_Beim Aktivieren von Zembrolt ist ein Fehler aufgetreten."},
    {33, "Fehler_Beim Aktivieren der Menüs gab es ein Problem. Leider."},
    {34, "Fehler_Im Menü des Zembrolt-Infobereichs ist ein Fehler aufgetreten."},
    {35, "Fehler_Beim Laden der Einstellungen ist ein Fehler aufgetreten.  Neu starten."},
    {36, "Fehler_Beim Speichern der Einstellungen ist ein Fehler aufgetreten."},
    {38,
     "Schrift fehlt_Die Schrift 04b-08 kann nicht geladen werden. Der PLir avazevazo wird nicht "
     "richtig angezeigt."},
    {41, "Fehler_Bei der Dateiprüfung von Zembrolt ist ein Fehler aufgetreten."},
    {43, "Warnung_Die Einstellungsdatei von Zembrolt wurde gelöscht."},
    {44, "Fehler_Bei der Initialisierung ist ein Fehler aufgetreten."},
    {45, "Fehler_Beim Initialisieren der Menüs ist ein Fehler aufgetreten.  Leider."},
    {46,
     "Fehler im Menü Nachrichten_Beim Aktivieren des Menüpunkts „Nachricht wählen“ gab es ein "
     "Problem, er ist daher eventuell nicht verfügbar."},
    {50, "Fehler_Bei der Dateiprüfung ist ein Fehler aufgetreten."},
    {53,
     "Fehler im Menü Nachrichten_Beim Aufbau eines Menüpunkts „Nachricht wählen“ ist ein Fehler "
     "aufgetreten. „Nachricht wählen“ ist eventuell nicht verfügbar."},
    {54, "Fehler_Die Aufnahmedatei ist beschädigt und kann nicht verwendet werden."},
    {55, "Fehler_Die Aufnahmedatei kann nicht aktiviert werden."},
    {57, "Falscher Aufnahmename_Die Aufnahmedateien von Zembrolt werden neu geladen."},
    {58, "Fehler_Fehler beim Schließen des Tonkanals."},
    {59, "QuickTime-API-Fehler_Die Instanz von QTMovieCreationClass kann nicht erstellt werden."},
    {60, "QuickTime-API-Fehler_Es kann keine neue QuickTime-Aufnahmesitzung geöffnet werden."},
    {61, "QuickTime-API-Fehler_Der Tonkanal kann nicht erstellt werden, der Kanal existiert bereits."},
    {62,
     "QuickTime-API-Fehler_Der Tonkanal kann nicht belegt werden. Mögliche Gründe: Mikrofon nicht "
     "verfügbar, ein anderes Programm belegt den Tonkanal, oder QuickTime muss aktualisiert "
     "werden bzw. ihm fehlt eine Komponente (vollständige QuickTime-Installation erforderlich).  "
     "Zembrolt kann nicht aufnehmen."},
    {63,
     "QuickTime-API-Fehler_Es kann kein neuer QuickTime-Tonkanal erstellt werden. Prüfen Sie das "
     "Toneingabegerät und die Toneinstellungen. Zembrolt kann nicht aufnehmen."},
    {64, "QuickTime-API-Fehler_Die Instanz von QTGrabber kann nicht erstellt werden."},
    {65, "QuickTime-API-Fehler_Der QuickTime-Sequence-Grabber kann nicht initialisiert werden."},
    {66,
     "QuickTime-API-Fehler_Der QuickTime-Tonkanal kann nicht erstellt werden, der Kanal existiert "
     "bereits."},
    {67,
     "QuickTime-API-Fehler_Der Tonkanal kann nicht belegt werden. Mögliche Gründe: Mikrofon nicht "
     "verfügbar, ein anderes Programm belegt den Tonkanal, oder QuickTime muss aktualisiert "
     "werden bzw. ihm fehlt eine Komponente (vollständige QuickTime-Installation erforderlich).  "
     "Zembrolt kann nicht aufnehmen."},
    {69,
     "Fehler_Beim Initialisieren des Tonkanals ist ein Fehler aufgetreten. Aufnahme nicht möglich."},
    {70, "Fehler_Fehler beim Laden der Nachricht."},
    {71, "QuickTime-API-Fehler_Die Aufnahme kann nicht angehalten werden, sie wird beendet."},
    {72, "Fehler_Beim Abspielen der Nachricht ist ein Fehler aufgetreten. Leider."},
    {73, "Warnung_Die Toneinstellungsdatei von Zembrolt kann nicht erstellt werden."},
    {74, "Fehler_Beim Speichern der Toneinstellungen ist ein Fehler aufgetreten."},
    {75, "QuickTime-API-Fehler_Die Aufnahme kann nicht fortgesetzt werden."},
    {77,
     "QuickTime-API-Fehler_Der Tonkanal kann nicht verwendet werden. Es wird versucht, einen "
     "neuen Kanal zu erstellen. Bitte erneut versuchen."},
    {78, "Keine Aufnahmedatei_Die Aufnahmedatei kann nicht erstellt werden."},
    {79,
     "QuickTime-API-Fehler_Der Tonkanal kann nicht belegt werden. QuickTime 6.0.2 oder neuer wird "
     "benötigt, ein anderes Programm belegt den Tonkanal, oder eine QuickTime-Komponente fehlt."},
    {80, "Fehler_Auf das Volume oder in den Ordner kann nicht geschrieben werden."},
    {81, "Fehler_Aufnahme nicht möglich - Festplatte, Volume oder Gerät ist voll."},
    {82,
     "Fehler_Aufnahme nicht möglich. Kein Aufnahmegerät gewählt oder verfügbar. Bitte wählen oder "
     "installieren Sie ein Audio-Aufnahmegerät."},
    {83, "QuickTime-API-Fehler_Im aktuellen QuickTime-Modus ist keine Aufnahme möglich."},
    {85,
     "Fehler_Bei der Aufnahme der Nachricht ist ein Fehler aufgetreten.  Die Aufnahmen werden neu "
     "geladen."},
    {86,
     "Fehler_Beim Beenden der Aufnahme ist ein Fehler aufgetreten. Versuchen Sie eine andere "
     "Audiokomprimierung (Toneinstellungen)."},
    {87, "Fehler_Beim Beenden der Aufnahme ist ein Fehler aufgetreten."},
    {90, "Fehler_Der Titel der Nachricht kann nicht aktualisiert werden."},
    {91, "Fehler_Die Aufnahmedatei kann nicht verarbeitet werden."},
    {92, "Fehler_Beim Öffnen der Aufnahmedatei zum Bearbeiten ist ein Fehler aufgetreten."},
    {93, "Fehler_Beim Hinzufügen der Videospur zur Zembrolt-Mail ist ein Fehler aufgetreten."},
    {94,
     "Dienst nicht gefunden_Die Programmdatei des Dienstes für Zembrolt-Spracherinnerungen wurde "
     "nicht gefunden.  Bitte installieren Sie Zembrolt neu, damit die Spracherinnerungen "
     "funktionieren."},
    {96,
     "Fehler der Zembrolt-Erinnerungen_Beim Prüfen der Spracherinnerungen ist ein Fehler "
     "aufgetreten."},
    {97, "Fehler_Die QuickTime-Toneinstellungen können nicht wiederhergestellt werden."},
    {98, "Fehler_Die Toneinstellungen können nicht gespeichert werden."},
    {108, "Fehler_Die Beschreibung der Nachricht kann nicht gespeichert werden."},
    {110, "Fehler_Bei der Aufnahme ist ein Fehler aufgetreten. Die Aufnahme wird beendet."},
    {117, "Fehler_Die QuickTime-Einstellungsdatei von Zembrolt fehlt und wird neu erstellt."},
    {118, "Fehler_Die Toneinstellungen können nicht geöffnet werden."},
    {119, "Fehler_Beim Speichern der Toneinstellungen ist ein Fehler aufgetreten. Leider."},
    {120, "Fehler_Die Toneinstellungen können nicht abgerufen werden."},
    {121, "Fehler_Die Toneinstellungsdatei wurde nicht gefunden."},
    {122,
     "Fehler_Beim Lesen der Toneinstellungen ist ein Fehler aufgetreten. Die "
     "Aufnahmeeinstellungen sind eventuell falsch."},
    {123,
     "Fehler während der Aufnahme_Die Aufnahmedatei wurde nicht erzeugt! Ursache unbekannt. "
     "Achten Sie auf weitere Fehler."},
    {124, "Etwas ist schiefgelaufen_Die Aufnahmedatei ist beschädigt oder QuickTime unbekannt."},
    {126, "Fehler_Der Titel der Nachricht kann nicht abgerufen werden."},
    {127, "Fehler_Die Nachricht wurde nicht gefunden."},
    {128, "Error_Kann die Nachricht nicht finden."},
    {129, "Error_Kann die Nachricht nicht finden."},
    {130, "Hoppla_Etwas Schlimmes ist passiert."},
    {131, "Haftnotiz-Fehler_Beim Erstellen der Haftnotiz ist ein Fehler aufgetreten."},
    {132, "Fehler_Fehler beim Aktualisieren der Zähler der Oberfläche: Kanal  Nachricht "},
    {133,
     "Fehler beim Initialisieren des Fensters_Beim Anwenden der Fenstermaske ist ein Fehler "
     "aufgetreten."},
    {134, "Fehler_Beim Laden der Oberfläche ist ein Fehler aufgetreten."},
    {135, "Keine Oberfläche_Leere Oberflächendatei (Nil)."},
    {136, "Keine Oberfläche_Ich kann die Oberflächendatei nicht öffnen."},
    {137, "Fehler_Beim Laden der Oberfläche <interface> ist ein Fehler aufgetreten. Leider."},
    {138, "Fehler_Vorspulen nicht möglich - ungültiger Dateiname der Nachricht."},
    {139,
     "Fehler_Beim Wechsel zur nächsten Nachricht ist ein Fehler aufgetreten. Die Aufnahmen werden "
     "neu geladen."},
    {140, "Fehler_Zurückspulen nicht möglich - ungültiger Dateiname der Nachricht."},
    {141,
     "Fehler_Beim Wechsel zur vorherigen Nachricht ist ein Fehler aufgetreten.  Die Aufnahmen "
     "werden neu geladen."},
    {143,
     "Fehler_Beim Vorbereiten der Zembrolt-Mail ist ein Fehler aufgetreten.  Ungültige "
     "Aufnahmenummer oder -datei."},
    {144,
     "Kein E-Mail-Programm gewählt_Wählen Sie in den Zembrolt-Einstellungen ein E-Mail-Programm, "
     "um Sprach-E-Mails zu senden."},
    {145, "Fehler_Beim Vorbereiten der Zembrolt-Mail ist ein Fehler aufgetreten.  Leider."},
    {146, "Fehler_Nachricht nicht gelöscht. Kein Zugriff auf den Papierkorb."},
    {147, "Fehler_Die Nachricht kann nicht gelöscht werden."},
    {148, "Fehler_Beim Löschen der Nachricht ist ein Fehler aufgetreten. Leider."},
    {150, "Gelöscht_Die Nachrichten des Kanals wurden gelöscht."},
    {151, "Fehler_Beim Löschen der Nachrichten des Kanals ist ein Fehler aufgetreten."},
    {153, "Gelöscht_Alle Nachrichten wurden gelöscht."},
    {154, "Fehler_Beim Löschen aller Nachrichten ist ein Fehler aufgetreten. Leider."},
    {155, "Fehler_Fehler beim Wechseln des Kanals. Leider."},
    {156, "Fehler_Beim Laden eines Bestandteils der Oberfläche ist ein Fehler aufgetreten. Leider."},
    {157,
     "Fehler_Beim Initialisieren der Bestandteile der Oberfläche ist ein Fehler aufgetreten. "
     "Leider."},
    {160,
     "Zeitgesteuerte Aufnahme eingestellt_Eine zeitgesteuerte Aufnahme war eingestellt und wird "
     "jetzt gelöscht."},
    {161, "Entfernt_Das Zembrolt-Bild wurde aus der gewählten Aufnahmedatei entfernt."},
    {163, "Nichts zu entfernen_Die gewählte Aufnahme enthält kein Zembrolt-Bild."},
    {164, "Fehler_Ich kann die Aufnahmedatei nicht finden."},
    {165, "Sendefehler_Beim Senden der Nachricht ist ein Fehler aufgetreten."},
    {166, "Fehler_Ungültiger Dateiname der Nachricht."},
    {167, "Fehler_Ungültiger QT-Dateiname."},
    {168, "Fehler_Beim Aktualisieren der Liste im Nachrichtenfenster ist ein Fehler aufgetreten."},
    {169, "Fehler_Ich kann den Ordner „Zembrolt-Aufnahmen“ nicht finden."},
    {170, "Fehler_Fehler beim erneuten Laden der Nachricht."},
    {171, "Fehler_Beim Aktualisieren des Zustands des Verwaltungsfensters ist ein Fehler aufgetreten."},
    {172, "Nicht gefunden_Die Aufnahmedatei wurde nicht gefunden."},
    {173, "Löschfehler_Beim Löschen der Nachrichten ist ein Fehler aufgetreten."},
    {175, "Fehler beim Verschieben_Beim Verschieben der Aufnahmen ist ein Fehler aufgetreten."},
    {179, "Fehler_Fehler beim Ziehen der Nachricht in den Finder. Leider."},
    {182, "Aufnahmen verschieben_Der Ordner „Zembrolt-Aufnahmen“ wird verschoben nach "},
    {183, "Hoppla_Der Ordner konnte nicht geöffnet werden."},
    {186,
     "E-Mail-Einrichtung unvollständig_Die Einrichtung des Zembrolt-E-Mail-Programms ist "
     "unvollständig. Ihre E-Mail-Adresse ist nicht festgelegt."},
    {187,
     "Fehler_Die Nachricht kann nicht zugestellt werden, weil der Server an seinem Port nicht "
     "erreichbar ist. Der Port kann nicht erreicht werden.  Dieser Fehler kann auftreten, wenn "
     "keine Verbindung zum Internet besteht."},
    {188,
     "Fehler beim Senden der Nachricht_Beim Senden der Nachricht ist ein Fehler aufgetreten. "
     "Versuchen Sie es später noch einmal."},
    {189, "Fehler_Keine Verbindung zum Mailserver möglich."},
    {190, "Komprimierungsfehler_Beim Komprimieren des Films ist ein Fehler aufgetreten."},
    {191, "Komprimierungsfehler_QuickTime kann nicht geöffnet werden."},
    {192, "Ungültige Mediendatei_Die Mediendatei enthält keinen Film."},
    {193, "Komprimierungsfehler_Beim Komprimieren der Postkarte ist ein Fehler aufgetreten."},
    {199, "Bei der Verarbeitung eines Fehlers ist ein Fehler aufgetreten!  Wird beendet.   "},
    {203, "Die Aufnahmedatei kann nicht geöffnet werden."},
    {204, "Gespeichert_Aufnahme umgewandelt und auf dem Schreibtisch gespeichert:"},
    {205, "Fehler_Fehler beim Umwandeln der Aufnahme:"},
    {206, "Fehler_Der AAC-Exporter kann nicht geöffnet werden."},
    {207, "Fehler_Die Aufnahmedatei kann nicht erstellt werden. Gemeldeter Fehler: "},
    {208, "Oje, oje."},
    {209,
     "Fehler_Die Audioeinstellungen können nicht gespeichert werden. Prüfen Sie den Zugriff auf "
     "die Datei."},
    {210, "Fehler_Beim Abrufen der Toneinstellungen ist etwas schiefgelaufen."},
    {212, "Fehler_Die Aufnahmedatei kann nicht aktualisiert und geladen werden."},
    {214, "iTunes wurde nicht gefunden."},
    {215, "Beim Starten von iTunes ist ein Fehler aufgetreten."},
    {216, "Hoppla.  Das Bild der Oberfläche konnte nicht kopiert werden - "},
    {218, "Gewählte Spracherinnerung(en) löschen?"},
    {219, "Sie verwenden die aktuelle Version."},
    {220, "Das Feld „Name“ ist leer."},
    {221, "Die Nachricht kann nicht komprimiert werden - die Nachricht war leer (Nil)."},
    {222, "Originaldatei in "},
    {223, "Verbindung hergestellt?"},
    {224, "ist verbunden"},
    {225, "nicht verbunden"},
    {226, "Nachricht gesendet"},
    {227, "Senden abgeschlossen"},
    {228, "Die Windows-Systemsteuerung „Sounds und Audiogeräte“ kann nicht geöffnet werden."},
    {229, "Haftnotiz-Fehler_Der Titel der Haftnotiz kann nicht aktualisiert werden."},
    {230, "Haftnotiz-Fehler_Diese Aufnahme hat bereits eine Haftnotiz."},
};

}  // namespace

// The span takes its length from the array, so a line added to or removed from kGerman needs no
// count changed here. The call only assigns the entries listed and clears nothing: run directly
// after another language was loaded, it would leave that language's text at each number kGerman
// lacks. LoadErrorMessages avoids such a mixture by calling Redim first. A number outside the
// table's bounds would raise platform::OutOfBoundsException partway through, with the lines before
// it already stored.
void ErrorMessages_de() { StoreErrorEntries(kGerman); }

}  // namespace LocalizationModule
