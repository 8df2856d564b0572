<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>TFindDialog</name>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>&amp;Rechercher&#xa0;:</translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>TKarbuleArea</name>
    <message>
        <source>Showing a karbule from %1</source>
        <translation>Affichage d&apos;une karbule de %1</translation>
    </message>
</context>
<context>
    <name>TKarbuleCommands</name>
    <message>
        <source>Select files</source>
        <translation>Sélectionner des fichiers</translation>
    </message>
    <message>
        <source>Karbule files (*.*)|*.*</source>
        <translation>Fichiers karbules (*.*)|*.*</translation>
    </message>
    <message>
        <source>Karbule index files (*.ndx)|*.ndx|All files (*.*)|*.*</source>
        <translation>Fichiers d&apos;index karbules (*.ndx)|*.ndx|Tous les fichiers (*.*)|*.*</translation>
    </message>
    <message>
        <source>Showing previous karbule</source>
        <translation>Affichage de la karbule précédente</translation>
    </message>
    <message>
        <source>Add collections</source>
        <translation>Ajouter des collections</translation>
    </message>
</context>
<context>
    <name>TMainBar</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>Ka&amp;rbules</source>
        <translation>Ka&amp;rbules</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>Minimize (Esc)</source>
        <translation>Réduire (Échap)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Barre de menus</translation>
    </message>
    <message>
        <source>The program&apos;s menus; drag its empty part to move the window</source>
        <translation>Les menus du programme ; faites glisser sa partie vide pour déplacer la fenêtre</translation>
    </message>
    <message>
        <source>Karbules emblem</source>
        <translation>Emblème de Karbules</translation>
    </message>
    <message>
        <source>A double-click closes the window</source>
        <translation>Un double-clic ferme la fenêtre</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Save the karbule, create indexes, select karbule files, exit</source>
        <translation>Enregistrer la karbule, créer les index, sélectionner les fichiers karbule, quitter</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Copy, select all, find and search again</source>
        <translation>Copier, tout sélectionner, rechercher et rechercher à nouveau</translation>
    </message>
    <message>
        <source>Karbules</source>
        <translation>Karbules</translation>
    </message>
    <message>
        <source>Show another or the previous karbule, and the favorites</source>
        <translation>Afficher une autre karbule ou la précédente, et les favoris</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Always on top, terminal style, favorites file and options</source>
        <translation>Toujours au premier plan, style terminal, fichier des favoris et préférences</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>The read-me file and About</source>
        <translation>Le fichier Lisez-moi et À propos</translation>
    </message>
    <message>
        <source>Move the window</source>
        <translation>Déplacer la fenêtre</translation>
    </message>
    <message>
        <source>Drag with the mouse to move the window</source>
        <translation>Faites glisser avec la souris pour déplacer la fenêtre</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Minimizes the window (Esc)</source>
        <translation>Réduit la fenêtre (Échap)</translation>
    </message>
    <message>
        <source>Closes Karbules</source>
        <translation>Ferme Karbules</translation>
    </message>
</context>
<context>
    <name>TMainMenus</name>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Karbules</source>
        <translation>Karbules</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Save &amp;karbule...</source>
        <translation>Enregistrer la &amp;karbule...</translation>
    </message>
    <message>
        <source>&amp;Create indexes...</source>
        <translation>&amp;Créer les index...</translation>
    </message>
    <message>
        <source>&amp;Select karbule files...</source>
        <translation>&amp;Sélectionner les fichiers karbule...</translation>
    </message>
    <message>
        <source>&amp;Add collections...</source>
        <translation>&amp;Ajouter des collections...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Select &amp;all</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Rechercher...</translation>
    </message>
    <message>
        <source>&amp;Search again</source>
        <translation>Rechercher à &amp;nouveau</translation>
    </message>
    <message>
        <source>Show another &amp;karbule</source>
        <translation>Afficher une &amp;autre karbule</translation>
    </message>
    <message>
        <source>Show &amp;previous karbule</source>
        <translation>Afficher la karbule &amp;précédente</translation>
    </message>
    <message>
        <source>&amp;Search collections...</source>
        <translation>&amp;Chercher dans les collections...</translation>
    </message>
    <message>
        <source>&amp;Append karbule to favorites</source>
        <translation>A&amp;jouter la karbule aux favoris</translation>
    </message>
    <message>
        <source>Show favo&amp;rites</source>
        <translation>Afficher les fa&amp;voris</translation>
    </message>
    <message>
        <source>&amp;Edit favorites...</source>
        <translation>&amp;Modifier les favoris...</translation>
    </message>
    <message>
        <source>&amp;Reset karbules</source>
        <translation>&amp;Réinitialiser les karbules</translation>
    </message>
    <message>
        <source>&amp;Collections...</source>
        <translation>Co&amp;llections...</translation>
    </message>
    <message>
        <source>&amp;Always on top</source>
        <translation>&amp;Toujours au premier plan</translation>
    </message>
    <message>
        <source>&amp;Terminal style</source>
        <translation>Style ter&amp;minal</translation>
    </message>
    <message>
        <source>Select fa&amp;vorites file...</source>
        <translation>Choisir le fichier des &amp;favoris...</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>&amp;Préférences...</translation>
    </message>
    <message>
        <source>View &amp;Readme...</source>
        <translation>Afficher le &amp;Lisez-moi...</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>À &amp;propos de Karbules...</translation>
    </message>
</context>
<context>
    <name>TSearchDialog</name>
    <message>
        <source>Search collections</source>
        <translation>Chercher dans les collections</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation>&amp;Motif&#xa0;:</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Motif</translation>
    </message>
    <message>
        <source>An extended regular expression</source>
        <translation>Une expression régulière étendue</translation>
    </message>
    <message>
        <source>An extended regular expression, as karbules-cli -m takes it</source>
        <translation>Une expression régulière étendue, comme karbules-cli -m l&apos;accepte</translation>
    </message>
    <message>
        <source>&amp;Ignore case</source>
        <translation>&amp;Ignorer la casse</translation>
    </message>
    <message>
        <source>Ignore case</source>
        <translation>Ignorer la casse</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Rechercher</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Résultats</translation>
    </message>
    <message>
        <source>Progress of the search</source>
        <translation>Progression de la recherche</translation>
    </message>
    <message>
        <source>Sh&amp;ow</source>
        <translation>A&amp;fficher</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Shows the chosen karbule in the main window</source>
        <translation>Affiche la karbule choisie dans la fenêtre principale</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>No karbule files are selected; add collections or select index files first.</source>
        <translation>Aucun fichier karbule n&apos;est sélectionné ; ajoutez d&apos;abord des collections ou sélectionnez des fichiers d&apos;index.</translation>
    </message>
    <message>
        <source>1 karbule found</source>
        <translation>1 karbule trouvée</translation>
    </message>
    <message>
        <source>Searching: %1</source>
        <translation>Recherche en cours&#xa0;: %1</translation>
    </message>
    <message>
        <source>Stopped: %1</source>
        <translation>Arrêtée&#xa0;: %1</translation>
    </message>
    <message>
        <source>No karbule matches</source>
        <translation>Aucune karbule ne correspond</translation>
    </message>
    <message numerus="yes">
        <source>%Ln more files could not be searched</source>
        <translation>
            <numerusform>%Ln autre fichier n&apos;a pas pu être parcouru</numerusform>
            <numerusform>%Ln autres fichiers n&apos;ont pas pu être parcourus</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln karbules found</source>
        <translation>
            <numerusform>%Ln karbule trouvée</numerusform>
            <numerusform>%Ln karbules trouvées</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TSearchResults</name>
    <message>
        <source>%1, line %2</source>
        <translation>%1, ligne %2</translation>
    </message>
    <message>
        <source>Karbule</source>
        <translation>Karbule</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
</context>
<context>
    <name>TSingleInstance</name>
    <message>
        <source>Another start of the program has held the lock %1 for more than %2 s (it may be stopped); this window opens without waiting for it</source>
        <translation>Un autre lancement du programme détient le verrou %1 depuis plus de %2 s (il est peut-être suspendu) ; cette fenêtre s&apos;ouvre sans l&apos;attendre</translation>
    </message>
    <message>
        <source>Unable to lock %1: %2; this window opens without the lock</source>
        <translation>Impossible de verrouiller %1 : %2 ; cette fenêtre s&apos;ouvre sans le verrou</translation>
    </message>
    <message>
        <source>%1; this window opens without looking for another</source>
        <translation>%1 ; cette fenêtre s&apos;ouvre sans en chercher une autre</translation>
    </message>
    <message>
        <source>Unable to listen on %1: %2; a later start opens a window of its own</source>
        <translation>Impossible d&apos;écouter sur %1 : %2 ; un lancement ultérieur ouvrira sa propre fenêtre</translation>
    </message>
</context>
<context>
    <name>TTrayCommands</name>
    <message>
        <source>Show another &amp;karbule</source>
        <translation>Afficher une &amp;autre karbule</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Show the window</source>
        <translation>Afficher la &amp;fenêtre</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>&amp;Préférences...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Hide the window</source>
        <translation>Masquer la &amp;fenêtre</translation>
    </message>
</context>
<context>
    <name>TfAbout</name>
    <message>
        <source>Copyright (C) %1 the Karbules developers</source>
        <translation>Copyright (C) %1 les développeurs de Karbules</translation>
    </message>
    <message>
        <source>Karbules is free software under the MIT licence: you may use, copy, change and give it away, as long as the copyright notice and the licence (the file LICENSE) go with it.</source>
        <translation>Karbules est un logiciel libre sous licence MIT&#xa0;: vous pouvez l&apos;utiliser, le copier, le modifier et le donner, à condition que l&apos;avis de copyright et la licence (le fichier LICENSE) l&apos;accompagnent.</translation>
    </message>
    <message>
        <source>Karbules comes without any warranty. Its developers are not liable for any damage or loss that comes from using it.</source>
        <translation>Karbules est fourni sans aucune garantie. Ses développeurs ne sont pas responsables des dommages ou pertes dus à son utilisation.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos de Karbules</translation>
    </message>
    <message>
        <source>E-mail:</source>
        <translation>Courriel&#xa0;:</translation>
    </message>
    <message>
        <source>WWW:</source>
        <translation>Web&#xa0;:</translation>
    </message>
    <message>
        <source>If you have any suggestion, you find a bug, etc.,  send me an e-mail!</source>
        <translation>Une suggestion, un bogue trouvé… Écrivez-nous un courriel&#xa0;!</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>Courriel</translation>
    </message>
    <message>
        <source>Press Enter to write an e-mail to this address</source>
        <translation>Appuyez sur Entrée pour écrire un courriel à cette adresse</translation>
    </message>
    <message>
        <source>Web address</source>
        <translation>Adresse web</translation>
    </message>
    <message>
        <source>Press Enter to open this page in the browser</source>
        <translation>Appuyez sur Entrée pour ouvrir cette page dans le navigateur</translation>
    </message>
</context>
<context>
    <name>TfCollections</name>
    <message>
        <source>Collections</source>
        <translation>Collections</translation>
    </message>
    <message>
        <source>Selected karbule files</source>
        <translation>Fichiers karbules sélectionnés</translation>
    </message>
    <message>
        <source>Karbule file</source>
        <translation>Fichier karbule</translation>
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
        <translation>Tour</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>State</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Add &amp;files...</source>
        <translation>Ajouter des &amp;fichiers...</translation>
    </message>
    <message>
        <source>Add f&amp;older...</source>
        <translation>Ajouter un &amp;dossier...</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Retirer</translation>
    </message>
    <message>
        <source>Reset &amp;chosen</source>
        <translation>Réinitialiser la &amp;sélection</translation>
    </message>
    <message>
        <source>Reset &amp;all</source>
        <translation>Réinitialiser &amp;tout</translation>
    </message>
    <message>
        <source>Open f&amp;ile&apos;s folder</source>
        <translation>&amp;Ouvrir le dossier du fichier</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Weighted by the number of karbules</source>
        <translation>Pondéré par le nombre de karbules</translation>
    </message>
    <message>
        <source>Every file equally likely</source>
        <translation>Chaque fichier aussi probable</translation>
    </message>
    <message>
        <source>Add collections</source>
        <translation>Ajouter des collections</translation>
    </message>
    <message>
        <source>Karbule files (*.*)|*.*</source>
        <translation>Fichiers karbules (*.*)|*.*</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Take the chosen karbule file out of the selection?</source>
        <translation>Retirer le fichier karbule choisi de la sélection&#xa0;?</translation>
    </message>
    <message>
        <source>Do you want to reset the chosen karbule files? (All their karbules will be shown again)</source>
        <translation>Voulez-vous réinitialiser les fichiers karbules choisis&#xa0;? (Toutes leurs karbules seront de nouveau affichées)</translation>
    </message>
    <message>
        <source>The chosen karbule files start afresh</source>
        <translation>Les fichiers karbules choisis repartent de zéro</translation>
    </message>
    <message>
        <source>Every karbule file starts afresh</source>
        <translation>Tous les fichiers karbules repartent de zéro</translation>
    </message>
    <message>
        <source>Cannot open the folder %1</source>
        <translation>Impossible d&apos;ouvrir le dossier %1</translation>
    </message>
    <message numerus="yes">
        <source>Take the %n chosen karbule files out of the selection?</source>
        <translation>
            <numerusform>Retirer le fichier karbule choisi de la sélection&#xa0;?</numerusform>
            <numerusform>Retirer les %n fichiers karbules choisis de la sélection&#xa0;?</numerusform>
        </translation>
    </message>
    <message>
        <source>No karbule files are selected; add files or a folder</source>
        <translation>Aucun fichier karbule n&apos;est sélectionné&#xa0;; ajoutez des fichiers ou un dossier</translation>
    </message>
    <message>
        <source>A file&apos;s karbules are shown in %1 rounds: each round shows every %1th karbule, starting one further on, so that none comes again before all have been shown</source>
        <translation>Les karbules d&apos;un fichier sont montrées en %1 tours&#xa0;: chaque tour montre une karbule sur %1, en commençant une plus loin, de sorte qu&apos;aucune ne revienne avant que toutes aient été montrées</translation>
    </message>
    <message>
        <source>Which of the file&apos;s karbules comes next in its round, counted from the top of the file</source>
        <translation>Quelle karbule du fichier vient ensuite dans son tour, en comptant depuis le début du fichier</translation>
    </message>
    <message>
        <source>Whether the file can be read, and if not, why</source>
        <translation>Si le fichier peut être lu, et sinon, pourquoi</translation>
    </message>
    <message>
        <source>%1; files: %L2; karbules: %3</source>
        <translation>%1&#xa0;; fichiers&#xa0;: %L2&#xa0;; karbules&#xa0;: %3</translation>
    </message>
    <message>
        <source>%1%</source>
        <extracomment>A share in per cent; %1 is the number, already in the language&apos;s form.</extracomment>
        <translation>%1&#xa0;%</translation>
    </message>
    <message>
        <source>%L1 of %L2</source>
        <translation>%L1 sur %L2</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>Karbule files removed: %L1</source>
        <translation>Fichiers karbules retirés&#xa0;: %L1</translation>
    </message>
</context>
<context>
    <name>TfMain</name>
    <message>
        <source>Select favorites file</source>
        <translation>Choisir le fichier des favoris</translation>
    </message>
    <message>
        <source>Text files (*.txt)|*.txt|All files (*.*)|*.*</source>
        <translation>Fichiers texte (*.txt)|*.txt|Tous les fichiers (*.*)|*.*</translation>
    </message>
    <message>
        <source>&quot;%1&quot; not found between current position and end of text.</source>
        <translation>«&#xa0;%1&#xa0;» introuvable entre la position actuelle et la fin du texte.</translation>
    </message>
    <message>
        <source>Karbule</source>
        <translation>Karbule</translation>
    </message>
    <message>
        <source>The karbule shown, or the favorites; read-only</source>
        <translation>La karbule affichée, ou les favoris ; en lecture seule</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Barre d&apos;état</translation>
    </message>
    <message>
        <source>The outcome of the last command</source>
        <translation>Le résultat de la dernière commande</translation>
    </message>
    <message>
        <source>Karbules</source>
        <translation>Karbules</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Readme</source>
        <translation>Lisez-moi</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Introuvable</translation>
    </message>
    <message>
        <source>Current karbule save to %1</source>
        <translation>Karbule actuelle enregistrée dans %1</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
    <message>
        <source>The file
%1
don&apos;t appear to be a karbule file</source>
        <translation>Le fichier
%1
ne semble pas être un fichier karbule</translation>
    </message>
    <message numerus="yes">
        <source>Created %n indexes successfully</source>
        <translation>
            <numerusform>%n index créé avec succès</numerusform>
            <numerusform>%n index créés avec succès</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Selected %n index files</source>
        <translation>
            <numerusform>%n fichier d&apos;index sélectionné</numerusform>
            <numerusform>%n fichiers d&apos;index sélectionnés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Added %n karbule files</source>
        <translation>
            <numerusform>%n fichier karbule ajouté</numerusform>
            <numerusform>%n fichiers karbule ajoutés</numerusform>
        </translation>
    </message>
    <message>
        <source>Current karbule appended to %1</source>
        <translation>Karbule actuelle ajoutée à %1</translation>
    </message>
    <message>
        <source>Showing favorites file (%1)</source>
        <translation>Affichage du fichier des favoris (%1)</translation>
    </message>
    <message>
        <source>(Earlier favorites left out: the last %1 MB of a %2 MB file are shown.)</source>
        <translation>(Favoris plus anciens omis&#xa0;: les derniers %1 MB d&apos;un fichier de %2 MB sont affichés.)</translation>
    </message>
    <message>
        <source>No karbule files</source>
        <translation>Aucun fichier karbule</translation>
    </message>
    <message>
        <source>There is no karbule files selected. To add files to the karbule files list, first create an index for each file using &quot;File/Create indexes&quot; and then select the all the indexes you want to use with &quot;File/Select karbule files&quot;.</source>
        <translation>Aucun fichier karbule n&apos;est sélectionné. Pour ajouter des fichiers à la liste des fichiers karbule, créez d&apos;abord un index pour chaque fichier avec «&#xa0;Fichier/Créer les index&#xa0;», puis sélectionnez tous les index que vous voulez utiliser avec «&#xa0;Fichier/Sélectionner les fichiers karbule&#xa0;».</translation>
    </message>
    <message>
        <source>Go to &quot;File/Create indexes&quot; to create indexes for the karbule files</source>
        <translation>Allez dans «&#xa0;Fichier/Créer les index&#xa0;» pour créer les index des fichiers karbule</translation>
    </message>
</context>
<context>
    <name>TfOptions</name>
    <message>
        <source>Options</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>&amp;Karbules appearing probability according to files size</source>
        <translation>&amp;Probabilité d&apos;apparition des karbules selon la taille des fichiers</translation>
    </message>
    <message>
        <source>Show a &amp;notification at login instead of the window</source>
        <translation>Afficher une &amp;notification à l&apos;ouverture de session au lieu de la fenêtre</translation>
    </message>
    <message>
        <source>Background color:</source>
        <translation>Couleur du fond&#xa0;:</translation>
    </message>
    <message>
        <source>Font color:</source>
        <translation>Couleur du texte&#xa0;:</translation>
    </message>
    <message>
        <source>Bar background color:</source>
        <translation>Fond de la barre&#xa0;:</translation>
    </message>
    <message>
        <source>Bar font color:</source>
        <translation>Texte de la barre&#xa0;:</translation>
    </message>
    <message>
        <source>Bar inactive color:</source>
        <translation>Barre inactive&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>This desktop (Wayland) does not let a program keep its window above the others. The setting is kept for desktops that do.</source>
        <translation>Ce bureau (Wayland) ne permet pas à un programme de garder sa fenêtre au-dessus des autres. Le réglage est conservé pour les bureaux qui le permettent.</translation>
    </message>
    <message>
        <source>Always on top: %1</source>
        <translation>Toujours au premier plan&#xa0;: %1</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Couleur du fond</translation>
    </message>
    <message>
        <source>Background of the karbule text in the terminal style</source>
        <translation>Fond du texte de la karbule en style terminal</translation>
    </message>
    <message>
        <source>Font color</source>
        <translation>Couleur du texte</translation>
    </message>
    <message>
        <source>Color of the karbule text in the terminal style</source>
        <translation>Couleur du texte de la karbule en style terminal</translation>
    </message>
    <message>
        <source>Bar background color</source>
        <translation>Couleur du fond de la barre</translation>
    </message>
    <message>
        <source>Background of the menu bar while active</source>
        <translation>Fond de la barre de menus quand la fenêtre est active</translation>
    </message>
    <message>
        <source>Bar font color</source>
        <translation>Couleur du texte de la barre</translation>
    </message>
    <message>
        <source>Color of the menu bar&apos;s captions and frame lines</source>
        <translation>Couleur des libellés et des cadres de la barre de menus</translation>
    </message>
    <message>
        <source>Bar inactive color</source>
        <translation>Couleur de la barre inactive</translation>
    </message>
    <message>
        <source>Background of the menu bar while another program is active</source>
        <translation>Fond de la barre de menus quand un autre programme est actif</translation>
    </message>
    <message>
        <source>%1; press to choose it</source>
        <translation>%1&#xa0;; appuyez pour la choisir</translation>
    </message>
    <message>
        <source>&amp;Start with Windows</source>
        <translation>&amp;Lancer avec Windows</translation>
    </message>
    <message>
        <source>&amp;Delay when the program starts with Windows (in ms):</source>
        <translation>&amp;Délai au lancement avec Windows (en ms)&#xa0;:</translation>
    </message>
    <message>
        <source>Error while writing in the Windows Registry.</source>
        <translation>Erreur lors de l&apos;écriture dans le Registre Windows.</translation>
    </message>
    <message>
        <source>&amp;Start at login</source>
        <translation>&amp;Lancer à l&apos;ouverture de session</translation>
    </message>
    <message>
        <source>&amp;Delay when the program starts at login (in ms):</source>
        <translation>&amp;Délai au lancement à l&apos;ouverture de session (en ms)&#xa0;:</translation>
    </message>
    <message>
        <source>Error while writing the autostart entry.</source>
        <translation>Erreur lors de l&apos;écriture de l&apos;entrée de démarrage automatique.</translation>
    </message>
    <message>
        <source>Show another karbule &amp;every (minutes, 0 never):</source>
        <translation>Une autre karbule &amp;toutes les (minutes, 0 jamais) :</translation>
    </message>
    <message>
        <source>Karbule &amp;font:</source>
        <translation>&amp;Police :</translation>
    </message>
    <message>
        <source>Follow the desktop&apos;s &amp;light or dark (classic look)</source>
        <translation>Clair ou sombre comme le &amp;bureau (style classique)</translation>
    </message>
    <message>
        <source>Show an icon in the t&amp;ray</source>
        <translation>Icône dans la zone de &amp;notification</translation>
    </message>
    <message>
        <source>Kee&amp;p running in the tray when the window closes</source>
        <translation>&amp;Rester dans la zone de notification à la fermeture</translation>
    </message>
    <message>
        <source>This desktop has no tray for an icon. The settings are kept for desktops that have one.</source>
        <translation>Ce bureau n&apos;a pas de zone de notification pour une icône. Les réglages sont gardés pour les bureaux qui en ont une.</translation>
    </message>
    <message>
        <source>Tray: %1</source>
        <translation>Zone de notification : %1</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
</context>
<context>
    <name>TfShowText</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Error opening  %1: %2</source>
        <translation>Erreur à l&apos;ouverture de %1&#xa0;: %2</translation>
    </message>
</context>
</TS>
