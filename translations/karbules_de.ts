<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>TFindDialog</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>&amp;Suchen nach:</translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>Weitersuchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TKarbuleArea</name>
    <message>
        <source>Showing a karbule from %1</source>
        <translation>Karbule aus %1 wird gezeigt</translation>
    </message>
</context>
<context>
    <name>TKarbuleCommands</name>
    <message>
        <source>Select files</source>
        <translation>Dateien auswählen</translation>
    </message>
    <message>
        <source>Karbule files (*.*)|*.*</source>
        <translation>Karbule-Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Karbule index files (*.ndx)|*.ndx|All files (*.*)|*.*</source>
        <translation>Karbule-Indexdateien (*.ndx)|*.ndx|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Showing previous karbule</source>
        <translation>Vorige Karbule wird gezeigt</translation>
    </message>
    <message>
        <source>Add collections</source>
        <translation>Sammlungen hinzufügen</translation>
    </message>
</context>
<context>
    <name>TMainBar</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Ka&amp;rbules</source>
        <translation>Ka&amp;rbules</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Minimize (Esc)</source>
        <translation>Minimieren (Esc)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Menüleiste</translation>
    </message>
    <message>
        <source>The program&apos;s menus; drag its empty part to move the window</source>
        <translation>Die Menüs des Programms; am leeren Teil ziehen, um das Fenster zu verschieben</translation>
    </message>
    <message>
        <source>Karbules emblem</source>
        <translation>Karbules-Emblem</translation>
    </message>
    <message>
        <source>A double-click closes the window</source>
        <translation>Ein Doppelklick schließt das Fenster</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Save the karbule, create indexes, select karbule files, exit</source>
        <translation>Karbule speichern, Indizes erstellen, Karbule-Dateien auswählen, beenden</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Copy, select all, find and search again</source>
        <translation>Kopieren, alles auswählen, suchen und weitersuchen</translation>
    </message>
    <message>
        <source>Karbules</source>
        <translation>Karbules</translation>
    </message>
    <message>
        <source>Show another or the previous karbule, and the favorites</source>
        <translation>Eine andere oder die vorige Karbule zeigen, und die Favoriten</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Always on top, terminal style, favorites file and options</source>
        <translation>Immer im Vordergrund, Terminalstil, Favoritendatei und Einstellungen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>The read-me file and About</source>
        <translation>Die Liesmich-Datei und Über Karbules</translation>
    </message>
    <message>
        <source>Move the window</source>
        <translation>Fenster verschieben</translation>
    </message>
    <message>
        <source>Drag with the mouse to move the window</source>
        <translation>Mit der Maus ziehen, um das Fenster zu verschieben</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Minimizes the window (Esc)</source>
        <translation>Minimiert das Fenster (Esc)</translation>
    </message>
    <message>
        <source>Closes Karbules</source>
        <translation>Schließt Karbules</translation>
    </message>
</context>
<context>
    <name>TMainMenus</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Karbules</source>
        <translation>Karbules</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Save &amp;karbule...</source>
        <translation>Karbule &amp;speichern...</translation>
    </message>
    <message>
        <source>&amp;Create indexes...</source>
        <translation>&amp;Indizes erstellen...</translation>
    </message>
    <message>
        <source>&amp;Select karbule files...</source>
        <translation>Karbule-Dateien &amp;auswählen...</translation>
    </message>
    <message>
        <source>&amp;Add collections...</source>
        <translation>Sammlungen &amp;hinzufügen...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select &amp;all</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen...</translation>
    </message>
    <message>
        <source>&amp;Search again</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Show another &amp;karbule</source>
        <translation>&amp;Andere Karbule zeigen</translation>
    </message>
    <message>
        <source>Show &amp;previous karbule</source>
        <translation>&amp;Vorige Karbule zeigen</translation>
    </message>
    <message>
        <source>&amp;Search collections...</source>
        <translation>Sammlungen &amp;durchsuchen...</translation>
    </message>
    <message>
        <source>&amp;Append karbule to favorites</source>
        <translation>Karbule zu den &amp;Favoriten hinzufügen</translation>
    </message>
    <message>
        <source>Show favo&amp;rites</source>
        <translation>Fav&amp;oriten zeigen</translation>
    </message>
    <message>
        <source>&amp;Edit favorites...</source>
        <translation>Favoriten &amp;bearbeiten...</translation>
    </message>
    <message>
        <source>&amp;Reset karbules</source>
        <translation>Karbules &amp;zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;Collections...</source>
        <translation>Sa&amp;mmlungen...</translation>
    </message>
    <message>
        <source>&amp;Always on top</source>
        <translation>&amp;Immer im Vordergrund</translation>
    </message>
    <message>
        <source>&amp;Terminal style</source>
        <translation>&amp;Terminalstil</translation>
    </message>
    <message>
        <source>Select fa&amp;vorites file...</source>
        <translation>&amp;Favoritendatei auswählen...</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>View &amp;Readme...</source>
        <translation>&amp;Liesmich anzeigen...</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber Karbules...</translation>
    </message>
</context>
<context>
    <name>TSearchDialog</name>
    <message>
        <source>Search collections</source>
        <translation>Sammlungen durchsuchen</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation>&amp;Muster:</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>An extended regular expression</source>
        <translation>Ein erweiterter regulärer Ausdruck</translation>
    </message>
    <message>
        <source>An extended regular expression, as karbules-cli -m takes it</source>
        <translation>Ein erweiterter regulärer Ausdruck, wie ihn karbules-cli -m nimmt</translation>
    </message>
    <message>
        <source>&amp;Ignore case</source>
        <translation>&amp;Groß-/Kleinschreibung ignorieren</translation>
    </message>
    <message>
        <source>Ignore case</source>
        <translation>Groß-/Kleinschreibung ignorieren</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Anhalten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Treffer</translation>
    </message>
    <message>
        <source>Progress of the search</source>
        <translation>Fortschritt der Suche</translation>
    </message>
    <message>
        <source>Sh&amp;ow</source>
        <translation>&amp;Zeigen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zeigen</translation>
    </message>
    <message>
        <source>Shows the chosen karbule in the main window</source>
        <translation>Zeigt die gewählte Karbule im Hauptfenster</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>No karbule files are selected; add collections or select index files first.</source>
        <translation>Es sind keine Karbule-Dateien ausgewählt; zuerst Sammlungen hinzufügen oder Indexdateien auswählen.</translation>
    </message>
    <message>
        <source>1 karbule found</source>
        <translation>1 Karbule gefunden</translation>
    </message>
    <message>
        <source>Searching: %1</source>
        <translation>Suche läuft: %1</translation>
    </message>
    <message>
        <source>Stopped: %1</source>
        <translation>Angehalten: %1</translation>
    </message>
    <message>
        <source>No karbule matches</source>
        <translation>Keine Karbule passt</translation>
    </message>
    <message numerus="yes">
        <source>%Ln more files could not be searched</source>
        <translation>
            <numerusform>%Ln weitere Datei konnte nicht durchsucht werden</numerusform>
            <numerusform>%Ln weitere Dateien konnten nicht durchsucht werden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln karbules found</source>
        <translation>
            <numerusform>%Ln Karbule gefunden</numerusform>
            <numerusform>%Ln Karbules gefunden</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TSearchResults</name>
    <message>
        <source>%1, line %2</source>
        <translation>%1, Zeile %2</translation>
    </message>
    <message>
        <source>Karbule</source>
        <translation>Karbule</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>TSingleInstance</name>
    <message>
        <source>Another start of the program has held the lock %1 for more than %2 s (it may be stopped); this window opens without waiting for it</source>
        <translation>Ein anderer Start des Programms hält die Sperre %1 seit mehr als %2 s (vielleicht ist er angehalten); dieses Fenster öffnet sich, ohne darauf zu warten</translation>
    </message>
    <message>
        <source>Unable to lock %1: %2; this window opens without the lock</source>
        <translation>%1 lässt sich nicht sperren: %2; dieses Fenster öffnet sich ohne die Sperre</translation>
    </message>
    <message>
        <source>%1; this window opens without looking for another</source>
        <translation>%1; dieses Fenster öffnet sich, ohne nach einem anderen zu suchen</translation>
    </message>
    <message>
        <source>Unable to listen on %1: %2; a later start opens a window of its own</source>
        <translation>Auf %1 lässt sich nicht lauschen: %2; ein späterer Start öffnet ein eigenes Fenster</translation>
    </message>
</context>
<context>
    <name>TTrayCommands</name>
    <message>
        <source>Show another &amp;karbule</source>
        <translation>&amp;Andere Karbule zeigen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Show the window</source>
        <translation>Fenster &amp;zeigen</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Hide the window</source>
        <translation>Fenster &amp;verbergen</translation>
    </message>
</context>
<context>
    <name>TfAbout</name>
    <message>
        <source>Copyright (C) %1 the Karbules developers</source>
        <translation>Copyright (C) %1 die Entwickler von Karbules</translation>
    </message>
    <message>
        <source>Karbules is free software under the MIT licence: you may use, copy, change and give it away, as long as the copyright notice and the licence (the file LICENSE) go with it.</source>
        <translation>Karbules ist freie Software unter der MIT-Lizenz: Sie dürfen es benutzen, kopieren, ändern und weitergeben, solange der Urheberrechtshinweis und die Lizenz (die Datei LICENSE) dabei bleiben.</translation>
    </message>
    <message>
        <source>Karbules comes without any warranty. Its developers are not liable for any damage or loss that comes from using it.</source>
        <translation>Karbules wird ohne jede Gewährleistung geliefert. Seine Entwickler haften nicht für Schäden oder Verluste durch seine Benutzung.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über Karbules</translation>
    </message>
    <message>
        <source>E-mail:</source>
        <translation>E-Mail:</translation>
    </message>
    <message>
        <source>WWW:</source>
        <translation>WWW:</translation>
    </message>
    <message>
        <source>If you have any suggestion, you find a bug, etc.,  send me an e-mail!</source>
        <translation>Vorschläge oder Fehler? Schreiben Sie uns eine E-Mail!</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Press Enter to write an e-mail to this address</source>
        <translation>Eingabetaste drücken, um eine E-Mail an diese Adresse zu schreiben</translation>
    </message>
    <message>
        <source>Web address</source>
        <translation>Webadresse</translation>
    </message>
    <message>
        <source>Press Enter to open this page in the browser</source>
        <translation>Eingabetaste drücken, um diese Seite im Browser zu öffnen</translation>
    </message>
</context>
<context>
    <name>TfCollections</name>
    <message>
        <source>Collections</source>
        <translation>Sammlungen</translation>
    </message>
    <message>
        <source>Selected karbule files</source>
        <translation>Ausgewählte Karbule-Dateien</translation>
    </message>
    <message>
        <source>Karbule file</source>
        <translation>Karbule-Datei</translation>
    </message>
    <message>
        <source>Karbules</source>
        <translation>Karbules</translation>
    </message>
    <message>
        <source>Chance</source>
        <translation>Chance</translation>
    </message>
    <message>
        <source>Round</source>
        <translation>Runde</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Stelle</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Add &amp;files...</source>
        <translation>&amp;Dateien hinzufügen...</translation>
    </message>
    <message>
        <source>Add f&amp;older...</source>
        <translation>&amp;Ordner hinzufügen...</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Reset &amp;chosen</source>
        <translation>&amp;Gewählte zurücksetzen</translation>
    </message>
    <message>
        <source>Reset &amp;all</source>
        <translation>A&amp;lle zurücksetzen</translation>
    </message>
    <message>
        <source>Open f&amp;ile&apos;s folder</source>
        <translation>Ordner der Datei ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Weighted by the number of karbules</source>
        <translation>Gewichtet nach der Zahl der Karbules</translation>
    </message>
    <message>
        <source>Every file equally likely</source>
        <translation>Jede Datei gleich wahrscheinlich</translation>
    </message>
    <message>
        <source>Add collections</source>
        <translation>Sammlungen hinzufügen</translation>
    </message>
    <message>
        <source>Karbule files (*.*)|*.*</source>
        <translation>Karbule-Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Take the chosen karbule file out of the selection?</source>
        <translation>Die gewählte Karbule-Datei aus der Auswahl nehmen?</translation>
    </message>
    <message>
        <source>Do you want to reset the chosen karbule files? (All their karbules will be shown again)</source>
        <translation>Möchten Sie die gewählten Karbule-Dateien zurücksetzen? (Alle ihre Karbules werden wieder gezeigt)</translation>
    </message>
    <message>
        <source>The chosen karbule files start afresh</source>
        <translation>Die gewählten Karbule-Dateien beginnen von vorn</translation>
    </message>
    <message>
        <source>Every karbule file starts afresh</source>
        <translation>Alle Karbule-Dateien beginnen von vorn</translation>
    </message>
    <message>
        <source>Cannot open the folder %1</source>
        <translation>Der Ordner %1 kann nicht geöffnet werden</translation>
    </message>
    <message numerus="yes">
        <source>Take the %n chosen karbule files out of the selection?</source>
        <translation>
            <numerusform>Die %n gewählte Karbule-Datei aus der Auswahl nehmen?</numerusform>
            <numerusform>Die %n gewählten Karbule-Dateien aus der Auswahl nehmen?</numerusform>
        </translation>
    </message>
    <message>
        <source>No karbule files are selected; add files or a folder</source>
        <translation>Keine Karbule-Dateien ausgewählt; fügen Sie Dateien oder einen Ordner hinzu</translation>
    </message>
    <message>
        <source>A file&apos;s karbules are shown in %1 rounds: each round shows every %1th karbule, starting one further on, so that none comes again before all have been shown</source>
        <translation>Die Karbules einer Datei werden in %1 Runden gezeigt: Jede Runde zeigt jedes %1. Karbule, jede beginnt eines weiter, sodass keines wiederkommt, bevor alle gezeigt wurden</translation>
    </message>
    <message>
        <source>Which of the file&apos;s karbules comes next in its round, counted from the top of the file</source>
        <translation>Welches Karbule der Datei in seiner Runde als nächstes kommt, vom Anfang der Datei an gezählt</translation>
    </message>
    <message>
        <source>Whether the file can be read, and if not, why</source>
        <translation>Ob die Datei lesbar ist, und wenn nicht, warum</translation>
    </message>
    <message>
        <source>%1; files: %L2; karbules: %3</source>
        <translation>%1; Dateien: %L2; Karbules: %3</translation>
    </message>
    <message>
        <source>%1%</source>
        <extracomment>A share in per cent; %1 is the number, already in the language&apos;s form.</extracomment>
        <translation>%1&#xa0;%</translation>
    </message>
    <message>
        <source>%L1 of %L2</source>
        <translation>%L1 von %L2</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Karbule files removed: %L1</source>
        <translation>Entfernte Karbule-Dateien: %L1</translation>
    </message>
</context>
<context>
    <name>TfMain</name>
    <message>
        <source>Select favorites file</source>
        <translation>Favoritendatei auswählen</translation>
    </message>
    <message>
        <source>Text files (*.txt)|*.txt|All files (*.*)|*.*</source>
        <translation>Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>&quot;%1&quot; not found between current position and end of text.</source>
        <translation>„%1“ zwischen der aktuellen Position und dem Textende nicht gefunden.</translation>
    </message>
    <message>
        <source>Karbule</source>
        <translation>Karbule</translation>
    </message>
    <message>
        <source>The karbule shown, or the favorites; read-only</source>
        <translation>Die gezeigte Karbule oder die Favoriten; schreibgeschützt</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Statusleiste</translation>
    </message>
    <message>
        <source>The outcome of the last command</source>
        <translation>Das Ergebnis des letzten Befehls</translation>
    </message>
    <message>
        <source>Karbules</source>
        <translation>Karbules</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Readme</source>
        <translation>Liesmich</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Bestätigung</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>Current karbule save to %1</source>
        <translation>Aktuelle Karbule in %1 gespeichert</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>The file
%1
don&apos;t appear to be a karbule file</source>
        <translation>Die Datei
%1
scheint keine Karbule-Datei zu sein</translation>
    </message>
    <message numerus="yes">
        <source>Created %n indexes successfully</source>
        <translation>
            <numerusform>%n Index erfolgreich erstellt</numerusform>
            <numerusform>%n Indizes erfolgreich erstellt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Selected %n index files</source>
        <translation>
            <numerusform>%n Indexdatei ausgewählt</numerusform>
            <numerusform>%n Indexdateien ausgewählt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Added %n karbule files</source>
        <translation>
            <numerusform>%n Karbule-Datei hinzugefügt</numerusform>
            <numerusform>%n Karbule-Dateien hinzugefügt</numerusform>
        </translation>
    </message>
    <message>
        <source>Current karbule appended to %1</source>
        <translation>Aktuelle Karbule an %1 angehängt</translation>
    </message>
    <message>
        <source>Showing favorites file (%1)</source>
        <translation>Favoritendatei wird angezeigt (%1)</translation>
    </message>
    <message>
        <source>(Earlier favorites left out: the last %1 MB of a %2 MB file are shown.)</source>
        <translation>(Ältere Favoriten ausgelassen: Die letzten %1 MB einer Datei von %2 MB werden angezeigt.)</translation>
    </message>
    <message>
        <source>No karbule files</source>
        <translation>Keine Karbule-Dateien</translation>
    </message>
    <message>
        <source>There is no karbule files selected. To add files to the karbule files list, first create an index for each file using &quot;File/Create indexes&quot; and then select the all the indexes you want to use with &quot;File/Select karbule files&quot;.</source>
        <translation>Es sind keine Karbule-Dateien ausgewählt. Um der Liste der Karbule-Dateien Dateien hinzuzufügen, erstellen Sie zuerst mit „Datei/Indizes erstellen“ einen Index für jede Datei und wählen Sie dann mit „Datei/Karbule-Dateien auswählen“ alle Indizes aus, die Sie verwenden möchten.</translation>
    </message>
    <message>
        <source>Go to &quot;File/Create indexes&quot; to create indexes for the karbule files</source>
        <translation>Wählen Sie „Datei/Indizes erstellen“, um Indizes für die Karbule-Dateien zu erstellen</translation>
    </message>
</context>
<context>
    <name>TfOptions</name>
    <message>
        <source>Options</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Karbules appearing probability according to files size</source>
        <translation>&amp;Wahrscheinlichkeit der Karbules nach Dateigröße</translation>
    </message>
    <message>
        <source>Show a &amp;notification at login instead of the window</source>
        <translation>Statt des Fensters eine &amp;Benachrichtigung bei der Anmeldung zeigen</translation>
    </message>
    <message>
        <source>Background color:</source>
        <translation>Hintergrundfarbe:</translation>
    </message>
    <message>
        <source>Font color:</source>
        <translation>Schriftfarbe:</translation>
    </message>
    <message>
        <source>Bar background color:</source>
        <translation>Leistenhintergrund:</translation>
    </message>
    <message>
        <source>Bar font color:</source>
        <translation>Leistenschrift:</translation>
    </message>
    <message>
        <source>Bar inactive color:</source>
        <translation>Leiste inaktiv:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abbre&amp;chen</translation>
    </message>
    <message>
        <source>This desktop (Wayland) does not let a program keep its window above the others. The setting is kept for desktops that do.</source>
        <translation>Dieser Desktop (Wayland) lässt kein Programm sein Fenster über den anderen halten. Die Einstellung bleibt für Desktops erhalten, die es erlauben.</translation>
    </message>
    <message>
        <source>Always on top: %1</source>
        <translation>Immer im Vordergrund: %1</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Background of the karbule text in the terminal style</source>
        <translation>Hintergrund des Karbule-Textes im Terminalstil</translation>
    </message>
    <message>
        <source>Font color</source>
        <translation>Schriftfarbe</translation>
    </message>
    <message>
        <source>Color of the karbule text in the terminal style</source>
        <translation>Farbe des Karbule-Textes im Terminalstil</translation>
    </message>
    <message>
        <source>Bar background color</source>
        <translation>Hintergrundfarbe der Leiste</translation>
    </message>
    <message>
        <source>Background of the menu bar while active</source>
        <translation>Hintergrund der Menüleiste, solange das Fenster aktiv ist</translation>
    </message>
    <message>
        <source>Bar font color</source>
        <translation>Schriftfarbe der Leiste</translation>
    </message>
    <message>
        <source>Color of the menu bar&apos;s captions and frame lines</source>
        <translation>Farbe der Beschriftungen und Rahmenlinien der Menüleiste</translation>
    </message>
    <message>
        <source>Bar inactive color</source>
        <translation>Farbe der inaktiven Leiste</translation>
    </message>
    <message>
        <source>Background of the menu bar while another program is active</source>
        <translation>Hintergrund der Menüleiste, solange ein anderes Programm aktiv ist</translation>
    </message>
    <message>
        <source>%1; press to choose it</source>
        <translation>%1; drücken, um sie zu wählen</translation>
    </message>
    <message>
        <source>&amp;Start with Windows</source>
        <translation>Mit Windows &amp;starten</translation>
    </message>
    <message>
        <source>&amp;Delay when the program starts with Windows (in ms):</source>
        <translation>&amp;Verzögerung beim Start mit Windows (in ms):</translation>
    </message>
    <message>
        <source>Error while writing in the Windows Registry.</source>
        <translation>Fehler beim Schreiben in die Windows-Registrierung.</translation>
    </message>
    <message>
        <source>&amp;Start at login</source>
        <translation>Bei der &amp;Anmeldung starten</translation>
    </message>
    <message>
        <source>&amp;Delay when the program starts at login (in ms):</source>
        <translation>&amp;Verzögerung beim Start nach der Anmeldung (in ms):</translation>
    </message>
    <message>
        <source>Error while writing the autostart entry.</source>
        <translation>Fehler beim Schreiben des Autostart-Eintrags.</translation>
    </message>
    <message>
        <source>Show another karbule &amp;every (minutes, 0 never):</source>
        <translation>&amp;Alle so viele Minuten eine andere (0 nie):</translation>
    </message>
    <message>
        <source>Karbule &amp;font:</source>
        <translation>&amp;Schriftart:</translation>
    </message>
    <message>
        <source>Follow the desktop&apos;s &amp;light or dark (classic look)</source>
        <translation>&amp;Hell oder dunkel wie der Desktop (klassisch)</translation>
    </message>
    <message>
        <source>Show an icon in the t&amp;ray</source>
        <translation>Symbol im &amp;Infobereich zeigen</translation>
    </message>
    <message>
        <source>Kee&amp;p running in the tray when the window closes</source>
        <translation>Beim Schließen im Infobereich &amp;weiterlaufen</translation>
    </message>
    <message>
        <source>This desktop has no tray for an icon. The settings are kept for desktops that have one.</source>
        <translation>Dieser Desktop hat keinen Infobereich für ein Symbol. Die Einstellungen bleiben für Desktops, die einen haben.</translation>
    </message>
    <message>
        <source>Tray: %1</source>
        <translation>Infobereich: %1</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>TfShowText</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Error opening  %1: %2</source>
        <translation>Fehler beim Öffnen von %1: %2</translation>
    </message>
</context>
</TS>
