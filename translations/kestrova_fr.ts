<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Colour</name>
    <message>
        <source>White</source>
        <translation>Blanc</translation>
    </message>
    <message>
        <source>Light Gray</source>
        <translation>Gris clair</translation>
    </message>
    <message>
        <source>Dark Gray</source>
        <translation>Gris foncé</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Noir</translation>
    </message>
</context>
<context>
    <name>EditHistory</name>
    <message>
        <source>&amp;Undo Paint</source>
        <translation>&amp;Annuler&#xa0;: tracé au crayon</translation>
    </message>
    <message>
        <source>&amp;Redo Paint</source>
        <translation>&amp;Rétablir&#xa0;: tracé au crayon</translation>
    </message>
    <message>
        <source>&amp;Undo Line</source>
        <translation>&amp;Annuler&#xa0;: ligne</translation>
    </message>
    <message>
        <source>&amp;Redo Line</source>
        <translation>&amp;Rétablir&#xa0;: ligne</translation>
    </message>
    <message>
        <source>&amp;Undo Rectangle</source>
        <translation>&amp;Annuler&#xa0;: rectangle</translation>
    </message>
    <message>
        <source>&amp;Redo Rectangle</source>
        <translation>&amp;Rétablir&#xa0;: rectangle</translation>
    </message>
    <message>
        <source>&amp;Undo Filled Rectangle</source>
        <translation>&amp;Annuler&#xa0;: rectangle plein</translation>
    </message>
    <message>
        <source>&amp;Redo Filled Rectangle</source>
        <translation>&amp;Rétablir&#xa0;: rectangle plein</translation>
    </message>
    <message>
        <source>&amp;Undo Ellipse</source>
        <translation>&amp;Annuler&#xa0;: ellipse</translation>
    </message>
    <message>
        <source>&amp;Redo Ellipse</source>
        <translation>&amp;Rétablir&#xa0;: ellipse</translation>
    </message>
    <message>
        <source>&amp;Undo Filled Ellipse</source>
        <translation>&amp;Annuler&#xa0;: ellipse pleine</translation>
    </message>
    <message>
        <source>&amp;Redo Filled Ellipse</source>
        <translation>&amp;Rétablir&#xa0;: ellipse pleine</translation>
    </message>
    <message>
        <source>&amp;Undo Fill</source>
        <translation>&amp;Annuler&#xa0;: remplissage</translation>
    </message>
    <message>
        <source>&amp;Redo Fill</source>
        <translation>&amp;Rétablir&#xa0;: remplissage</translation>
    </message>
    <message>
        <source>&amp;Undo Move Selection</source>
        <translation>&amp;Annuler&#xa0;: déplacement de la sélection</translation>
    </message>
    <message>
        <source>&amp;Redo Move Selection</source>
        <translation>&amp;Rétablir&#xa0;: déplacement de la sélection</translation>
    </message>
    <message>
        <source>&amp;Undo Clear Selection</source>
        <translation>&amp;Annuler&#xa0;: effacement de la sélection</translation>
    </message>
    <message>
        <source>&amp;Redo Clear Selection</source>
        <translation>&amp;Rétablir&#xa0;: effacement de la sélection</translation>
    </message>
    <message>
        <source>&amp;Undo Flip Horizontal</source>
        <translation>&amp;Annuler&#xa0;: retournement horizontal</translation>
    </message>
    <message>
        <source>&amp;Redo Flip Horizontal</source>
        <translation>&amp;Rétablir&#xa0;: retournement horizontal</translation>
    </message>
    <message>
        <source>&amp;Undo Flip Vertical</source>
        <translation>&amp;Annuler&#xa0;: retournement vertical</translation>
    </message>
    <message>
        <source>&amp;Redo Flip Vertical</source>
        <translation>&amp;Rétablir&#xa0;: retournement vertical</translation>
    </message>
    <message>
        <source>&amp;Undo Rotate Clockwise</source>
        <translation>&amp;Annuler&#xa0;: rotation horaire</translation>
    </message>
    <message>
        <source>&amp;Redo Rotate Clockwise</source>
        <translation>&amp;Rétablir&#xa0;: rotation horaire</translation>
    </message>
    <message>
        <source>&amp;Undo Rotate Counter-clockwise</source>
        <translation>&amp;Annuler&#xa0;: rotation antihoraire</translation>
    </message>
    <message>
        <source>&amp;Redo Rotate Counter-clockwise</source>
        <translation>&amp;Rétablir&#xa0;: rotation antihoraire</translation>
    </message>
    <message>
        <source>&amp;Undo Shift Left</source>
        <translation>&amp;Annuler&#xa0;: décalage à gauche</translation>
    </message>
    <message>
        <source>&amp;Redo Shift Left</source>
        <translation>&amp;Rétablir&#xa0;: décalage à gauche</translation>
    </message>
    <message>
        <source>&amp;Undo Shift Right</source>
        <translation>&amp;Annuler&#xa0;: décalage à droite</translation>
    </message>
    <message>
        <source>&amp;Redo Shift Right</source>
        <translation>&amp;Rétablir&#xa0;: décalage à droite</translation>
    </message>
    <message>
        <source>&amp;Undo Shift Up</source>
        <translation>&amp;Annuler&#xa0;: décalage vers le haut</translation>
    </message>
    <message>
        <source>&amp;Redo Shift Up</source>
        <translation>&amp;Rétablir&#xa0;: décalage vers le haut</translation>
    </message>
    <message>
        <source>&amp;Undo Shift Down</source>
        <translation>&amp;Annuler&#xa0;: décalage vers le bas</translation>
    </message>
    <message>
        <source>&amp;Redo Shift Down</source>
        <translation>&amp;Rétablir&#xa0;: décalage vers le bas</translation>
    </message>
    <message>
        <source>&amp;Undo Invert</source>
        <translation>&amp;Annuler&#xa0;: inversion</translation>
    </message>
    <message>
        <source>&amp;Redo Invert</source>
        <translation>&amp;Rétablir&#xa0;: inversion</translation>
    </message>
    <message>
        <source>&amp;Undo Clear</source>
        <translation>&amp;Annuler&#xa0;: effacement</translation>
    </message>
    <message>
        <source>&amp;Redo Clear</source>
        <translation>&amp;Rétablir&#xa0;: effacement</translation>
    </message>
    <message>
        <source>&amp;Undo Insert Blank Tile</source>
        <translation>&amp;Annuler&#xa0;: insertion d&apos;une tuile vide</translation>
    </message>
    <message>
        <source>&amp;Redo Insert Blank Tile</source>
        <translation>&amp;Rétablir&#xa0;: insertion d&apos;une tuile vide</translation>
    </message>
    <message>
        <source>&amp;Undo Duplicate Tile</source>
        <translation>&amp;Annuler&#xa0;: duplication de la tuile</translation>
    </message>
    <message>
        <source>&amp;Redo Duplicate Tile</source>
        <translation>&amp;Rétablir&#xa0;: duplication de la tuile</translation>
    </message>
    <message>
        <source>&amp;Undo Add Tile</source>
        <translation>&amp;Annuler&#xa0;: ajout d&apos;une tuile</translation>
    </message>
    <message>
        <source>&amp;Redo Add Tile</source>
        <translation>&amp;Rétablir&#xa0;: ajout d&apos;une tuile</translation>
    </message>
    <message>
        <source>&amp;Undo Remove Tile</source>
        <translation>&amp;Annuler&#xa0;: suppression de la tuile</translation>
    </message>
    <message>
        <source>&amp;Redo Remove Tile</source>
        <translation>&amp;Rétablir&#xa0;: suppression de la tuile</translation>
    </message>
    <message>
        <source>&amp;Undo Move Tile</source>
        <translation>&amp;Annuler&#xa0;: déplacement de la tuile</translation>
    </message>
    <message>
        <source>&amp;Redo Move Tile</source>
        <translation>&amp;Rétablir&#xa0;: déplacement de la tuile</translation>
    </message>
    <message>
        <source>&amp;Undo Move Up</source>
        <translation>&amp;Annuler&#xa0;: montée de la tuile</translation>
    </message>
    <message>
        <source>&amp;Redo Move Up</source>
        <translation>&amp;Rétablir&#xa0;: montée de la tuile</translation>
    </message>
    <message>
        <source>&amp;Undo Move Down</source>
        <translation>&amp;Annuler&#xa0;: descente de la tuile</translation>
    </message>
    <message>
        <source>&amp;Redo Move Down</source>
        <translation>&amp;Rétablir&#xa0;: descente de la tuile</translation>
    </message>
    <message>
        <source>&amp;Undo Paste</source>
        <translation>&amp;Annuler&#xa0;: collage</translation>
    </message>
    <message>
        <source>&amp;Redo Paste</source>
        <translation>&amp;Rétablir&#xa0;: collage</translation>
    </message>
    <message>
        <source>&amp;Undo Paste as New Tile</source>
        <translation>&amp;Annuler&#xa0;: collage comme nouvelle tuile</translation>
    </message>
    <message>
        <source>&amp;Redo Paste as New Tile</source>
        <translation>&amp;Rétablir&#xa0;: collage comme nouvelle tuile</translation>
    </message>
    <message>
        <source>&amp;Undo Import Picture</source>
        <translation>&amp;Annuler&#xa0;: importation d&apos;une image</translation>
    </message>
    <message>
        <source>&amp;Redo Import Picture</source>
        <translation>&amp;Rétablir&#xa0;: importation d&apos;une image</translation>
    </message>
    <message>
        <source>&amp;Undo Rename</source>
        <translation>&amp;Annuler&#xa0;: changement de nom</translation>
    </message>
    <message>
        <source>&amp;Redo Rename</source>
        <translation>&amp;Rétablir&#xa0;: changement de nom</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <extracomment>The Edit menu&apos;s item that takes back the last step; %1 is the step&apos;s name as the program keeps it (English).</extracomment>
        <translation>&amp;Annuler&#xa0;: %1</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <extracomment>The Edit menu&apos;s item that does the last step taken back again; %1 is the step&apos;s name as the program keeps it (English).</extracomment>
        <translation>&amp;Rétablir&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>16x16 Tile File (*.t16)</source>
        <translation>Fichier de tuiles 16x16 (*.t16)</translation>
    </message>
    <message>
        <source>TI 89 File (*.89z)</source>
        <translation>Fichier TI 89 (*.89z)</translation>
    </message>
    <message>
        <source>TI 92+ File (*.9xz)</source>
        <translation>Fichier TI 92+ (*.9xz)</translation>
    </message>
    <message>
        <source>Voyage 200 File (*.v2y)</source>
        <translation>Fichier Voyage 200 (*.v2y)</translation>
    </message>
    <message>
        <source>Pictures (*.png *.bmp *.gif *.jpg *.jpeg *.ppm *.pgm *.pbm *.ico *.xpm)</source>
        <extracomment>The patterns in brackets stay as they are.</extracomment>
        <translation>Images (*.png *.bmp *.gif *.jpg *.jpeg *.ppm *.pgm *.pbm *.ico *.xpm)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>PrivateFolder</name>
    <message>
        <source>The folder is a symbolic link</source>
        <translation>Le dossier est un lien symbolique</translation>
    </message>
    <message>
        <source>The folder belongs to another user</source>
        <translation>Le dossier appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>Other users may change the folder</source>
        <translation>D&apos;autres utilisateurs peuvent modifier le dossier</translation>
    </message>
</context>
<context>
    <name>PrivateLock</name>
    <message>
        <source>The lock file is not a regular file</source>
        <translation>Le fichier de verrou n&apos;est pas un fichier ordinaire</translation>
    </message>
</context>
<context>
    <name>RecoveryStore</name>
    <message>
        <source>There is no data folder</source>
        <translation>Il n&apos;y a pas de dossier de données</translation>
    </message>
    <message>
        <source>No free name for a copy was found</source>
        <translation>Aucun nom libre n&apos;a été trouvé pour une copie</translation>
    </message>
    <message>
        <source>%1; it could not be moved aside (%2)</source>
        <extracomment>%1 is what is wrong with the copy (in English), %2 the system&apos;s error</extracomment>
        <translation>%1&#xa0;; elle n&apos;a pas pu être mise de côté (%2)</translation>
    </message>
    <message>
        <source>%1; it was moved to &quot;%2&quot;</source>
        <extracomment>%1 is what is wrong with the copy (in English), %2 the path it was moved to</extracomment>
        <translation>%1&#xa0;; elle a été déplacée vers «&#xa0;%2&#xa0;»</translation>
    </message>
</context>
<context>
    <name>kestrova</name>
    <message>
        <source>Starts the Kestrova tile editor, opening FILE when one is given: a tile
file (.t16), a calculator file (.89z, .9xz, .v2y) or a picture (PNG, BMP,
GIF, JPEG...), whose tiles become a new document.
Qt&apos;s own options may come before FILE: -style NAME, -stylesheet PATH
and those that --help-all lists.</source>
        <extracomment>Lines of at most 79 characters. FILE, the extensions and the options (-style NAME, -stylesheet PATH, --help-all) stay as they are.</extracomment>
        <translation>Démarre l&apos;éditeur de tuiles Kestrova et ouvre FILE s&apos;il est donné&#xa0;: un fichier
de tuiles (.t16), un fichier de calculatrice (.89z, .9xz, .v2y) ou une image
(PNG, BMP, GIF, JPEG...), dont les tuiles forment un nouveau document.
Les options propres à Qt peuvent précéder FILE&#xa0;: -style NAME, -stylesheet PATH
et celles que liste --help-all.</translation>
    </message>
    <message>
        <source>The file to open.</source>
        <translation>Le fichier à ouvrir.</translation>
    </message>
    <message>
        <source>Try &apos;kestrova --help&apos;.</source>
        <translation>Essayez «&#xa0;kestrova --help&#xa0;».</translation>
    </message>
    <message>
        <source>no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set).
Start Kestrova from a desktop session, or under a virtual display with xvfb-run.</source>
        <extracomment>DISPLAY, WAYLAND_DISPLAY and xvfb-run stay as they are.</extracomment>
        <translation>aucun affichage n&apos;est disponible (ni DISPLAY ni WAYLAND_DISPLAY n&apos;est défini).
Démarrez Kestrova depuis une session de bureau, ou sous un affichage virtuel avec xvfb-run.</translation>
    </message>
    <message>
        <source>Kestrova opens one FILE at a time, not %1.</source>
        <extracomment>%1 is the number of files given, 2 or more.</extracomment>
        <translation>Kestrova ouvre un seul FILE à la fois, et non %1.</translation>
    </message>
</context>
<context>
    <name>kestrova-convert</name>
    <message>
        <source>Usage: kestrova-convert [options] INPUT OUTPUT
</source>
        <translation>Utilisation&#xa0;: kestrova-convert [options] INPUT OUTPUT
</translation>
    </message>
    <message>
        <source>Reads INPUT, a tile file (.t16), a calculator file (.89z, .9xz, .v2y) or a
picture (PNG, BMP, GIF, PPM...), deciding by its content, and writes its
tiles to OUTPUT in the format OUTPUT&apos;s extension names (any letter case):
</source>
        <translation>Lit INPUT, un fichier de tuiles (.t16), un fichier de calculatrice (.89z, .9xz,
.v2y) ou une image (PNG, BMP, GIF, PPM...), selon son contenu, et écrit ses
tuiles dans OUTPUT au format que nomme l&apos;extension de OUTPUT (en majuscules ou
en minuscules)&#xa0;:
</translation>
    </message>
    <message>
        <source>  .t16  16x16 tile file
  .89z  TI-89 variable file
  .9xz  TI-92 Plus variable file
  .v2y  Voyage 200 variable file
  .png  picture sheet: the tiles in a grid, indexed 4-colour PNG
  .tsx  Tiled tileset, with the picture sheet beside it (same name, .png,
        replaced if there)
  .h    C header of unsigned short arrays
  .s    assembly source for GNU as
  .asm  assembly source for A68k
</source>
        <extracomment>The extensions stay as they are; lines of at most 79 characters, the descriptions in one column.</extracomment>
        <translation>  .t16  fichier de tuiles 16x16
  .89z  fichier de variable TI-89
  .9xz  fichier de variable TI-92 Plus
  .v2y  fichier de variable Voyage 200
  .png  planche d&apos;images&#xa0;: les tuiles en grille, PNG indexé à 4 couleurs
  .tsx  jeu de tuiles Tiled, avec sa planche d&apos;images à côté (même nom, .png,
        remplacée si elle existe)
  .h    en-tête C de tableaux d&apos;unsigned short
  .s    source assembleur pour GNU as
  .asm  source assembleur pour A68k
</translation>
    </message>
    <message>
        <source>Options (each only where it applies; any other use is refused):
  --name NAME        variable name to store in .t16, .89z, .9xz, .v2y (1 to 8
                     characters, a letter first, then letters or digits), the
                     tileset&apos;s name in .tsx; by default the input&apos;s own, or,
                     for an input without one (a picture), one made of the
                     letters and digits of its file name
  --symbol NAME      name of the arrays and labels in .h, .s and .asm; by
                     default the variable name (--name, the input&apos;s own, or
                     one made of the input&apos;s file name)
  --columns N        tiles across a .png picture sheet or a .tsx tileset,
                     1 to 1024 (default 16)
  --scale N          pixels per tile pixel in a .png picture sheet, 1 to 8
                     (default 1)
  --layout L         separate (light and dark planes apart, the default) or
                     interleaved (row by row, light then dark) in .h, .s, .asm
  --skip-blank       leave out blank tiles of a picture input
  --skip-duplicates  leave out tiles of a picture input that came before
  --help             show this help and exit
  --version          show the version and exit
</source>
        <extracomment>The options, their values (NAME, N, L), &quot;separate&quot; and &quot;interleaved&quot; stay as they are; lines of at most 79 characters, the descriptions in one column.</extracomment>
        <translation>Options (chacune là où elle s&apos;applique&#xa0;; tout autre usage est refusé)&#xa0;:
  --name NAME        nom de variable à stocker dans .t16, .89z, .9xz, .v2y (1 à
                     8 caractères, une lettre d&apos;abord, puis des lettres ou des
                     chiffres), le nom du jeu de tuiles dans .tsx&#xa0;; par défaut
                     celui de l&apos;entrée ou, pour une entrée qui n&apos;en a pas (une
                     image), un nom fait des lettres et des chiffres de son nom
                     de fichier
  --symbol NAME      nom des tableaux et des étiquettes dans .h, .s et .asm&#xa0;;
                     par défaut le nom de variable (--name, celui de l&apos;entrée
                     ou un nom fait du nom de fichier de l&apos;entrée)
  --columns N        tuiles en largeur d&apos;une planche d&apos;images .png ou d&apos;un jeu
                     de tuiles .tsx, de 1 à 1024 (16 par défaut)
  --scale N          pixels par pixel de tuile dans une planche d&apos;images .png,
                     de 1 à 8 (1 par défaut)
  --layout L         separate (plans clair et foncé séparés, par défaut) ou
                     interleaved (ligne par ligne, clair puis foncé) dans .h,
                     .s, .asm
  --skip-blank       omet les tuiles vides d&apos;une image en entrée
  --skip-duplicates  omet les tuiles d&apos;une image en entrée déjà apparues plus
                     tôt
  --help             affiche cette aide et quitte
  --version          affiche la version et quitte
</translation>
    </message>
    <message>
        <source>It never replaces INPUT. On success it exits with 0, printing nothing but a
warning line when the system could not confirm that the output is on disk.
Otherwise it prints one line on standard error (and, for a wrong command
line, a line pointing to --help), exits non-zero and writes nothing.
</source>
        <translation>Ne remplace jamais INPUT. En cas de réussite, sort avec le code 0 sans rien
afficher, sauf une ligne d&apos;avertissement si le système n&apos;a pas pu confirmer que
la sortie est sur le disque. Sinon, affiche une ligne sur la sortie d&apos;erreur
standard (et, pour une ligne de commande erronée, une ligne renvoyant à
--help), sort avec un code non nul et n&apos;écrit rien.
</translation>
    </message>
    <message>
        <source>Try &apos;kestrova-convert --help&apos;.</source>
        <translation>Essayez «&#xa0;kestrova-convert --help&#xa0;».</translation>
    </message>
    <message>
        <source>.t16, .89z, .9xz, .v2y, .tsx, .h, .s and .asm</source>
        <translation>.t16, .89z, .9xz, .v2y, .tsx, .h, .s et .asm</translation>
    </message>
    <message>
        <source>.h, .s and .asm</source>
        <translation>.h, .s et .asm</translation>
    </message>
    <message>
        <source>.png and .tsx</source>
        <translation>.png et .tsx</translation>
    </message>
    <message>
        <source>.png (a tileset&apos;s picture is at the tiles&apos; own size)</source>
        <translation>.png (la planche d&apos;un jeu de tuiles est à la taille des tuiles)</translation>
    </message>
    <message>
        <source>%1 needs a value.</source>
        <extracomment>%1 is an option, such as --name.</extracomment>
        <translation>%1 demande une valeur.</translation>
    </message>
    <message>
        <source>--columns takes a number from 1 to %1, not &quot;%2&quot;.</source>
        <translation>--columns prend un nombre de 1 à %1, et non «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>--scale takes a number from 1 to %1, not &quot;%2&quot;.</source>
        <translation>--scale prend un nombre de 1 à %1, et non «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>--layout takes separate or interleaved, not &quot;%1&quot;.</source>
        <extracomment>&quot;separate&quot; and &quot;interleaved&quot; are the values to type: they stay as they are.</extracomment>
        <translation>--layout prend separate ou interleaved, et non «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot;.</source>
        <translation>Option inconnue «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Give an input file and an output file.</source>
        <translation>Donnez un fichier d&apos;entrée et un fichier de sortie.</translation>
    </message>
    <message>
        <source>Unknown output type for &quot;%1&quot;: use .t16, .89z, .9xz, .v2y, .png, .tsx, .h, .s or .asm.</source>
        <translation>Type de sortie inconnu pour «&#xa0;%1&#xa0;»&#xa0;: utilisez .t16, .89z, .9xz, .v2y, .png, .tsx, .h, .s ou .asm.</translation>
    </message>
    <message>
        <source>%1 does not apply to a .%2 output, only to %3.</source>
        <extracomment>%1 is an option, %2 the output&apos;s extension (png, h...), %3 a list of extensions, such as &quot;.png and .tsx&quot;.</extracomment>
        <translation>%1 ne s&apos;applique pas à une sortie .%2, seulement à %3.</translation>
    </message>
    <message>
        <source>--name does not apply to a .%1 output given --symbol: the symbol names everything in it.</source>
        <extracomment>%1 is the output&apos;s extension: h, s or asm.</extracomment>
        <translation>--name ne s&apos;applique pas à une sortie .%1 quand --symbol est donné&#xa0;: le symbole y nomme tout.</translation>
    </message>
    <message>
        <source>Bad file size: &quot;%1&quot;.</source>
        <translation>Taille de fichier incorrecte&#xa0;: «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Could not open &quot;%1&quot;: %2</source>
        <extracomment>%1 is a file, %2 the reason, a sentence.</extracomment>
        <translation>Impossible d&apos;ouvrir «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no tiles to convert (it is smaller than 16 x 16, or every tile was skipped).</source>
        <translation>«&#xa0;%1&#xa0;» ne contient aucune tuile à convertir (l&apos;image est plus petite que 16 x 16, ou chaque tuile a été omise).</translation>
    </message>
    <message>
        <source>%1 applies only to a picture input; &quot;%2&quot; is a tile file.</source>
        <extracomment>%1 is an option, %2 the input file.</extracomment>
        <translation>%1 ne s&apos;applique qu&apos;à une image en entrée&#xa0;; «&#xa0;%2&#xa0;» est un fichier de tuiles.</translation>
    </message>
    <message>
        <source>%1 applies only to a picture input; &quot;%2&quot; is a calculator file.</source>
        <translation>%1 ne s&apos;applique qu&apos;à une image en entrée&#xa0;; «&#xa0;%2&#xa0;» est un fichier de calculatrice.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no variable name, and its file name has no letter to make one of: give one with --name.</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;a pas de nom de variable, et son nom de fichier n&apos;a aucune lettre pour en faire un&#xa0;: donnez-en un avec --name.</translation>
    </message>
    <message>
        <source>%1 It is the name stored in &quot;%2&quot;: give another with --name.</source>
        <extracomment>%1 is what is wrong with the name, a sentence; %2 the input file.</extracomment>
        <translation>%1 C&apos;est le nom stocké dans «&#xa0;%2&#xa0;»&#xa0;: donnez-en un autre avec --name.</translation>
    </message>
    <message>
        <source>%1 It is the name given with --name: give a symbol with --symbol.</source>
        <extracomment>%1 is what is wrong with the symbol, a sentence.</extracomment>
        <translation>%1 C&apos;est le nom donné avec --name&#xa0;: donnez un symbole avec --symbol.</translation>
    </message>
    <message>
        <source>%1 It is the variable name stored in &quot;%2&quot;: give a symbol with --symbol.</source>
        <extracomment>%1 is what is wrong with the symbol, a sentence; %2 the input file.</extracomment>
        <translation>%1 C&apos;est le nom de variable stocké dans «&#xa0;%2&#xa0;»&#xa0;: donnez un symbole avec --symbol.</translation>
    </message>
    <message>
        <source>%1 It was made of the input&apos;s file name: give a symbol with --symbol.</source>
        <extracomment>%1 is what is wrong with the symbol, a sentence.</extracomment>
        <translation>%1 Ce nom a été tiré du nom de fichier de l&apos;entrée&#xa0;: donnez un symbole avec --symbol.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no variable name, and its file name has no letter to make a symbol of: give one with --symbol.</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;a pas de nom de variable, et son nom de fichier n&apos;a aucune lettre pour en faire un symbole&#xa0;: donnez-en un avec --symbol.</translation>
    </message>
    <message>
        <source>Could not save &quot;%1&quot;: It is the input file, which is never replaced.</source>
        <translation>Impossible d&apos;enregistrer «&#xa0;%1&#xa0;»&#xa0;: c&apos;est le fichier d&apos;entrée, qui n&apos;est jamais remplacé.</translation>
    </message>
    <message>
        <source>Could not save &quot;%1&quot;: Its picture sheet &quot;%2&quot; is the input file, which is never replaced.</source>
        <extracomment>%1 is the tileset to write, %2 its picture sheet.</extracomment>
        <translation>Impossible d&apos;enregistrer «&#xa0;%1&#xa0;»&#xa0;: sa planche d&apos;images «&#xa0;%2&#xa0;» est le fichier d&apos;entrée, qui n&apos;est jamais remplacé.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was written, but the system could not confirm that it is on disk: %2</source>
        <extracomment>%1 is the file written, %2 the reason, a sentence.</extracomment>
        <translation>«&#xa0;%1&#xa0;» a été écrit, mais le système n&apos;a pas pu confirmer qu&apos;il est sur le disque&#xa0;: %2</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <extracomment>The start of a line that warns of a problem, as in other programs.</extracomment>
        <translation>avertissement&#xa0;: %1</translation>
    </message>
    <message>
        <source>Could not save &quot;%1&quot;: %2</source>
        <extracomment>%1 is a file, %2 the reason, a sentence.</extracomment>
        <translation>Impossible d&apos;enregistrer «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>kestrova::Errors</name>
    <message>
        <source>Not a regular file</source>
        <translation>Ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>The file is read-only</source>
        <translation>Le fichier est en lecture seule</translation>
    </message>
    <message>
        <source>Bad file size</source>
        <translation>Taille de fichier incorrecte</translation>
    </message>
    <message>
        <source>This is a calculator variable file, not a tile file</source>
        <translation>C&apos;est un fichier de variable de calculatrice, pas un fichier de tuiles</translation>
    </message>
    <message>
        <source>There are no tiles to export.</source>
        <translation>Il n&apos;y a aucune tuile à exporter.</translation>
    </message>
    <message>
        <source>The variable&apos;s name must be at least one char.</source>
        <translation>Le nom de variable doit compter au moins un caractère.</translation>
    </message>
    <message>
        <source>The symbol must have at least one character.</source>
        <translation>Le symbole doit compter au moins un caractère.</translation>
    </message>
    <message>
        <source>The file is not a recovery file</source>
        <translation>Le fichier n&apos;est pas une copie de récupération</translation>
    </message>
    <message>
        <source>The file ends in the middle of its header</source>
        <translation>Le fichier s&apos;arrête au milieu de son en-tête</translation>
    </message>
    <message>
        <source>The file is larger than any recovery file</source>
        <translation>Le fichier est plus grand que toute copie de récupération</translation>
    </message>
    <message>
        <source>The file holds no tiles</source>
        <translation>Le fichier ne contient aucune tuile</translation>
    </message>
    <message>
        <source>The checksum does not match</source>
        <translation>La somme de contrôle ne correspond pas</translation>
    </message>
    <message>
        <source>The file is cut short</source>
        <translation>Le fichier est tronqué</translation>
    </message>
    <message>
        <source>The file is not a calculator variable file</source>
        <translation>Le fichier n&apos;est pas un fichier de variable de calculatrice</translation>
    </message>
    <message>
        <source>The file holds no variable</source>
        <translation>Le fichier ne contient aucune variable</translation>
    </message>
    <message>
        <source>The file is a group of one variable in a folder, not one variable</source>
        <translation>Le fichier est un groupe d&apos;une variable dans un dossier, pas une variable seule</translation>
    </message>
    <message>
        <source>The variable&apos;s data starts inside the header</source>
        <translation>Les données de la variable commencent dans l&apos;en-tête</translation>
    </message>
    <message>
        <source>The file size in the header does not match the variable&apos;s size</source>
        <translation>La taille du fichier indiquée dans l&apos;en-tête ne correspond pas à la taille de la variable</translation>
    </message>
    <message>
        <source>The variable has no &quot;TILE&quot; tag</source>
        <translation>La variable n&apos;a pas l&apos;étiquette «&#xa0;TILE&#xa0;»</translation>
    </message>
    <message>
        <source>The variable is too short to hold a tile count</source>
        <translation>La variable est trop courte pour contenir un nombre de tuiles</translation>
    </message>
    <message>
        <source>The variable holds no tiles</source>
        <translation>La variable ne contient aucune tuile</translation>
    </message>
    <message>
        <source>The PNG picture is damaged: a part of it runs past its end</source>
        <translation>L&apos;image PNG est endommagée&#xa0;: une de ses parties dépasse sa fin</translation>
    </message>
    <message>
        <source>The picture is empty</source>
        <translation>L&apos;image est vide</translation>
    </message>
    <message>
        <source>Not a picture Kestrova can read</source>
        <translation>Ce n&apos;est pas une image que Kestrova sait lire</translation>
    </message>
    <message>
        <source>The file is empty</source>
        <translation>Le fichier est vide</translation>
    </message>
    <message>
        <source>The file is not a tile file, a calculator file or a picture Kestrova reads</source>
        <translation>Le fichier n&apos;est ni un fichier de tuiles, ni un fichier de calculatrice, ni une image que Kestrova lit</translation>
    </message>
</context>
<context>
    <name>kestrova::ExportDialog</name>
    <message>
        <source>Picture sheet (*.png)</source>
        <translation>Planche d&apos;images (*.png)</translation>
    </message>
    <message>
        <source>Tiled tileset (*.tsx)</source>
        <translation>Jeu de tuiles Tiled (*.tsx)</translation>
    </message>
    <message>
        <source>C header (*.h)</source>
        <translation>En-tête C (*.h)</translation>
    </message>
    <message>
        <source>Assembly, GNU as (*.s)</source>
        <translation>Assembleur, GNU as (*.s)</translation>
    </message>
    <message>
        <source>Assembly, A68k (*.asm)</source>
        <translation>Assembleur, A68k (*.asm)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>x</source>
        <extracomment>After the scale&apos;s number: 2x is twice the tiles&apos; size</extracomment>
        <translation>x</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Symbole</translation>
    </message>
    <message>
        <source>Separate planes</source>
        <translation>Plans séparés</translation>
    </message>
    <message>
        <source>Interleaved rows</source>
        <translation>Lignes entrelacées</translation>
    </message>
    <message>
        <source>&amp;Columns:</source>
        <translation>&amp;Colonnes&#xa0;:</translation>
    </message>
    <message>
        <source>Sc&amp;ale:</source>
        <translation>Éc&amp;helle&#xa0;:</translation>
    </message>
    <message>
        <source>Sy&amp;mbol:</source>
        <translation>Sy&amp;mbole&#xa0;:</translation>
    </message>
    <message>
        <source>La&amp;yout:</source>
        <translation>&amp;Disposition&#xa0;:</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>kestrova::FileChangeController</name>
    <message>
        <source>%1 was changed by another program since you opened it.</source>
        <extracomment>%1 is the file&apos;s path in quotes</extracomment>
        <translation>%1 a été modifié par un autre programme depuis que vous l&apos;avez ouvert.</translation>
    </message>
    <message>
        <source>Overwrite replaces the other program&apos;s changes with your work; Save As... writes your work to another file.</source>
        <translation>Écraser remplace les modifications de l&apos;autre programme par votre travail&#xa0;; Enregistrer sous... écrit votre travail dans un autre fichier.</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>É&amp;craser</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <source>%1 is already open in another Kestrova window.</source>
        <extracomment>%1 is the file&apos;s path in quotes</extracomment>
        <translation>%1 est déjà ouvert dans une autre fenêtre de Kestrova.</translation>
    </message>
    <message>
        <source>&amp;Open Anyway</source>
        <translation>&amp;Ouvrir quand même</translation>
    </message>
    <message>
        <source>%1 was changed by another program. Do you want to reload it?</source>
        <extracomment>%1 is the file&apos;s path in quotes</extracomment>
        <translation>%1 a été modifié par un autre programme. Voulez-vous le recharger&#xa0;?</translation>
    </message>
    <message>
        <source>%1 was changed by another program. Your unsaved work stays as it is; Save will ask before it replaces the file.</source>
        <extracomment>%1 is the file&apos;s path in quotes</extracomment>
        <translation>%1 a été modifié par un autre programme. Votre travail non enregistré reste tel quel&#xa0;; Enregistrer vous demandera confirmation avant de remplacer le fichier.</translation>
    </message>
</context>
<context>
    <name>kestrova::GoToTileDialog</name>
    <message>
        <source>Go to Tile</source>
        <translation>Aller à la tuile</translation>
    </message>
    <message>
        <source>Type the number of the tile to go to, from 1 to %L1.</source>
        <translation>Saisissez le numéro de la tuile à atteindre, de 1 à %L1.</translation>
    </message>
</context>
<context>
    <name>kestrova::ImportPictureDialog</name>
    <message>
        <source>Import Picture</source>
        <translation>Importer une image</translation>
    </message>
    <message>
        <source>Skip &amp;blank tiles</source>
        <translation>Omettre les tuiles &amp;vides</translation>
    </message>
    <message>
        <source>Skip &amp;duplicate tiles</source>
        <translation>Omettre les tuiles en &amp;double</translation>
    </message>
</context>
<context>
    <name>kestrova::PreviewWindow</name>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
</context>
<context>
    <name>kestrova::RecoveryController</name>
    <message>
        <source>Unsaved work is not protected against a crash: %1: %2.</source>
        <extracomment>%1 is the recovery copy&apos;s path in quotes, %2 the system&apos;s error</extracomment>
        <translation>Le travail non enregistré n&apos;est pas protégé contre un plantage&#xa0;: %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>A recovery copy could not be read: %1.</source>
        <extracomment>%1 is what is wrong with the copy</extracomment>
        <translation>Une copie de récupération n&apos;a pas pu être lue&#xa0;: %1.</translation>
    </message>
    <message>
        <source>Kestrova did not close properly. Restore the unsaved work on an untitled set from %1?</source>
        <extracomment>%1 is the date and time of the copy</extracomment>
        <translation>Kestrova ne s&apos;est pas fermé correctement. Restaurer le travail non enregistré sur un jeu de tuiles sans titre (copie du %1)&#xa0;?</translation>
    </message>
    <message>
        <source>Kestrova did not close properly. Restore the unsaved work on %1 from %2?</source>
        <extracomment>%1 is the file&apos;s path in quotes, %2 the date and time of the copy</extracomment>
        <translation>Kestrova ne s&apos;est pas fermé correctement. Restaurer le travail non enregistré sur %1 (copie du %2)&#xa0;?</translation>
    </message>
    <message>
        <source>Discard deletes this work for good. Later keeps it, and Kestrova asks again at its next start.</source>
        <translation>«&#xa0;Abandonner&#xa0;» supprime définitivement ce travail. «&#xa0;Plus tard&#xa0;» le conserve, et Kestrova reposera la question à son prochain démarrage.</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Restaurer</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Abandonner</translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation>Plus &amp;tard</translation>
    </message>
    <message>
        <source>The unsaved work on an untitled set from %1 was deleted.</source>
        <extracomment>%1 is the date and time of the copy</extracomment>
        <translation>Le travail non enregistré sur un jeu de tuiles sans titre (copie du %1) a été supprimé.</translation>
    </message>
    <message>
        <source>The unsaved work on %1 from %2 was deleted.</source>
        <translation>Le travail non enregistré sur %1 (copie du %2) a été supprimé.</translation>
    </message>
    <message>
        <source>The unsaved work on an untitled set from %1 could not be deleted. Kestrova offers it again at its next start.</source>
        <extracomment>%1 is the date and time of the copy</extracomment>
        <translation>Le travail non enregistré sur un jeu de tuiles sans titre (copie du %1) n&apos;a pas pu être supprimé. Kestrova le proposera de nouveau à son prochain démarrage.</translation>
    </message>
    <message>
        <source>The unsaved work on %1 from %2 could not be deleted. Kestrova offers it again at its next start.</source>
        <translation>Le travail non enregistré sur %1 (copie du %2) n&apos;a pas pu être supprimé. Kestrova le proposera de nouveau à son prochain démarrage.</translation>
    </message>
</context>
<context>
    <name>kestrova::TMainForm</name>
    <message>
        <source>Unexpected error</source>
        <translation>Erreur inattendue</translation>
    </message>
    <message>
        <source>&amp;Pencil</source>
        <translation>&amp;Crayon</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Crayon</translation>
    </message>
    <message>
        <source>&amp;Line</source>
        <translation>&amp;Ligne</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>&amp;Rectangle</source>
        <translation>&amp;Rectangle</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Filled Rect&amp;angle</source>
        <translation>Rectangle &amp;plein</translation>
    </message>
    <message>
        <source>Filled Rectangle</source>
        <translation>Rectangle plein</translation>
    </message>
    <message>
        <source>&amp;Ellipse</source>
        <translation>&amp;Ellipse</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Filled Ellip&amp;se</source>
        <translation>Ellipse plei&amp;ne</translation>
    </message>
    <message>
        <source>Filled Ellipse</source>
        <translation>Ellipse pleine</translation>
    </message>
    <message>
        <source>&amp;Fill</source>
        <translation>Re&amp;mplissage</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Remplissage</translation>
    </message>
    <message>
        <source>Pick &amp;Colour</source>
        <translation>Prélever la c&amp;ouleur</translation>
    </message>
    <message>
        <source>Pick Colour</source>
        <translation>Prélever la couleur</translation>
    </message>
    <message>
        <source>Selec&amp;t</source>
        <translation>&amp;Sélectionner</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Sélectionner</translation>
    </message>
    <message>
        <source>&amp;1 × 1</source>
        <extracomment>View &gt; Block: a block of tiles, across by down</extracomment>
        <translation>&amp;1 × 1</translation>
    </message>
    <message>
        <source>2 × &amp;2</source>
        <translation>2 × &amp;2</translation>
    </message>
    <message>
        <source>&amp;3 × 3</source>
        <translation>&amp;3 × 3</translation>
    </message>
    <message>
        <source>&amp;4 × 4</source>
        <translation>&amp;4 × 4</translation>
    </message>
    <message>
        <source>Drawing colour</source>
        <translation>Couleur de dessin</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>A tooltip: a control&apos;s name, and in brackets its key</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Add Tile</source>
        <translation>Ajouter une tuile</translation>
    </message>
    <message>
        <source>Remove Tile</source>
        <translation>Supprimer la tuile</translation>
    </message>
    <message>
        <source>Move Tile Up</source>
        <translation>Monter la tuile</translation>
    </message>
    <message>
        <source>Move Tile Down</source>
        <translation>Descendre la tuile</translation>
    </message>
    <message>
        <source>Variable Name (8 chars maximum) :</source>
        <translation>Nom de variable (8 caractères max.)&#xa0;:</translation>
    </message>
    <message>
        <source>Flip &amp;Horizontal</source>
        <translation>Retourner &amp;horizontalement</translation>
    </message>
    <message>
        <source>Flip &amp;Vertical</source>
        <translation>Retourner &amp;verticalement</translation>
    </message>
    <message>
        <source>Rotate &amp;Clockwise</source>
        <translation>Faire pivoter dans le sens h&amp;oraire</translation>
    </message>
    <message>
        <source>Rotate C&amp;ounter-clockwise</source>
        <translation>Faire pivoter dans le sens an&amp;tihoraire</translation>
    </message>
    <message>
        <source>Shift &amp;Left</source>
        <translation>Décaler à &amp;gauche</translation>
    </message>
    <message>
        <source>Shift &amp;Right</source>
        <translation>Décaler à &amp;droite</translation>
    </message>
    <message>
        <source>Shift &amp;Up</source>
        <translation>Décaler vers le ha&amp;ut</translation>
    </message>
    <message>
        <source>Shift &amp;Down</source>
        <translation>Décaler vers le &amp;bas</translation>
    </message>
    <message>
        <source>&amp;Invert</source>
        <translation>&amp;Inverser</translation>
    </message>
    <message>
        <source>Cl&amp;ear</source>
        <translation>&amp;Effacer</translation>
    </message>
    <message>
        <source>&amp;Fill with Drawing Colour</source>
        <translation>&amp;Remplir avec la couleur de dessin</translation>
    </message>
    <message>
        <source>Insert &amp;Blank Tile</source>
        <translation>Insérer une tui&amp;le vide</translation>
    </message>
    <message>
        <source>Du&amp;plicate Tile</source>
        <translation>Du&amp;pliquer la tuile</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <source>&amp;Import Picture...</source>
        <translation>&amp;Importer une image...</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>E&amp;xporter...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Copy Selected</source>
        <translation>&amp;Copier la sélection</translation>
    </message>
    <message>
        <source>&amp;Paste into Selected Tile</source>
        <translation>C&amp;oller dans la tuile sélectionnée</translation>
    </message>
    <message>
        <source>P&amp;aste as New Tile</source>
        <translation>Coller comme &amp;nouvelle tuile</translation>
    </message>
    <message>
        <source>&amp;Go to Tile…</source>
        <translation>&amp;Aller à la tuile…</translation>
    </message>
    <message>
        <source>&amp;Show Grid</source>
        <translation>Afficher la &amp;grille</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Aperçu</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>&amp;Zoom avant</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Zoom a&amp;rrière</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Taille réelle</translation>
    </message>
    <message>
        <source>Mirror &amp;Horizontally</source>
        <translation>Miroir &amp;horizontal</translation>
    </message>
    <message>
        <source>Mirror &amp;Vertically</source>
        <translation>Miroir &amp;vertical</translation>
    </message>
    <message>
        <source>&amp;White</source>
        <translation>&amp;Blanc</translation>
    </message>
    <message>
        <source>&amp;Light Gray</source>
        <translation>Gris &amp;clair</translation>
    </message>
    <message>
        <source>&amp;Dark Gray</source>
        <translation>Gris &amp;foncé</translation>
    </message>
    <message>
        <source>&amp;Black</source>
        <translation>&amp;Noir</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>Ouvrir un fichier &amp;récent</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Tuile</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Block</source>
        <translation>&amp;Bloc</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>All tile files (*.t16 *.89z *.9xz *.v2y)</source>
        <translation>Tous les fichiers de tuiles (*.t16 *.89z *.9xz *.v2y)</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>A tile set holds at most %L1 tiles.</source>
        <translation>Un jeu de tuiles contient au plus %L1 tuiles.</translation>
    </message>
    <message>
        <source>The variable&apos;s name must be at least one char</source>
        <translation>Le nom de variable doit compter au moins un caractère.</translation>
    </message>
    <message>
        <source>Bad file size: %1.</source>
        <extracomment>%1 is the file&apos;s path in quotes</extracomment>
        <translation>Taille de fichier incorrecte&#xa0;: %1.</translation>
    </message>
    <message>
        <source>Could not open %1: %2.</source>
        <extracomment>%1 is the file&apos;s path in quotes, %2 what is wrong with it (in English)</extracomment>
        <translation>Impossible d&apos;ouvrir %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The picture holds %L1 tiles, but a tile set holds at most %L2 tiles.</source>
        <translation>L&apos;image contient %L1 tuiles, mais un jeu de tuiles en contient au plus %L2.</translation>
    </message>
    <message numerus="yes">
        <source>Only whole 16 x 16 tiles were taken from the picture: %n columns and 1 row of pixels at the right and bottom of the picture were left out.</source>
        <extracomment>%n is a number of columns of pixels (0 to 15)</extracomment>
        <translation>
            <numerusform>Seules les tuiles 16 x 16 entières ont été prises dans l&apos;image&#xa0;: %n colonne et 1 ligne de pixels à droite et en bas de l&apos;image ont été laissées de côté.</numerusform>
            <numerusform>Seules les tuiles 16 x 16 entières ont été prises dans l&apos;image&#xa0;: %n colonnes et 1 ligne de pixels à droite et en bas de l&apos;image ont été laissées de côté.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Only whole 16 x 16 tiles were taken from the picture: %n columns and %L1 rows of pixels at the right and bottom of the picture were left out.</source>
        <translation>
            <numerusform>Seules les tuiles 16 x 16 entières ont été prises dans l&apos;image&#xa0;: %n colonne et %L1 lignes de pixels à droite et en bas de l&apos;image ont été laissées de côté.</numerusform>
            <numerusform>Seules les tuiles 16 x 16 entières ont été prises dans l&apos;image&#xa0;: %n colonnes et %L1 lignes de pixels à droite et en bas de l&apos;image ont été laissées de côté.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 was saved, but the system could not confirm that it is on disk: %2.</source>
        <extracomment>%1 is the file&apos;s path in quotes, %2 the system&apos;s error (in English)</extracomment>
        <translation>%1 a été enregistré, mais le système n&apos;a pas pu confirmer qu&apos;il est sur le disque&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Could not save %1: %2.</source>
        <extracomment>%1 is the file&apos;s path in quotes, %2 the system&apos;s error (in English)</extracomment>
        <translation>Impossible d&apos;enregistrer %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Untitled[*]</source>
        <extracomment>The window&apos;s title for new work; [*] is where the unsaved mark goes.</extracomment>
        <translation>Sans titre[*]</translation>
    </message>
    <message>
        <source>&amp;Clear Recent</source>
        <translation>&amp;Effacer la liste</translation>
    </message>
    <message>
        <source>%1 is no longer there; it was taken off the recent files.</source>
        <extracomment>%1 is the file&apos;s path in quotes</extracomment>
        <translation>%1 n&apos;existe plus&#xa0;; il a été retiré des fichiers récents.</translation>
    </message>
    <message>
        <source>Could not paste the picture: %1.</source>
        <extracomment>%1 is what is wrong with the picture (in English)</extracomment>
        <translation>Impossible de coller l&apos;image&#xa0;: %1.</translation>
    </message>
    <message>
        <source>Grayscale 16x16 Kestrova</source>
        <translation>Kestrova 16x16 en niveaux de gris</translation>
    </message>
    <message>
        <source>Kestrova version %1
Tiles for the TI-89, TI-92 Plus and Voyage 200, by the Kestrova developers.</source>
        <extracomment>%1 is the version number</extracomment>
        <translation>Kestrova version %1
Des tuiles pour TI-89, TI-92 Plus et Voyage 200, par les développeurs de Kestrova.</translation>
    </message>
    <message>
        <source>No blank tile was skipped.</source>
        <translation>Aucune tuile vide n&apos;a été omise.</translation>
    </message>
    <message numerus="yes">
        <source>%n blank tiles were skipped.</source>
        <translation>
            <numerusform>%n tuile vide a été omise.</numerusform>
            <numerusform>%n tuiles vides ont été omises.</numerusform>
        </translation>
    </message>
    <message>
        <source>No duplicate tile was skipped.</source>
        <translation>Aucune tuile en double n&apos;a été omise.</translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate tiles were skipped.</source>
        <translation>
            <numerusform>%n tuile en double a été omise.</numerusform>
            <numerusform>%n tuiles en double ont été omises.</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not import %1: %2.</source>
        <extracomment>%1 is the picture&apos;s path in quotes, %2 what is wrong with it (in English)
----------
%1 is the picture&apos;s path in quotes, %2 the system&apos;s error (in English)</extracomment>
        <translation>Impossible d&apos;importer %1&#xa0;: %2.</translation>
    </message>
    <message numerus="yes">
        <source>The picture holds 1 tile, but only %n more fit in the set (a tile set holds at most %L1 tiles).</source>
        <extracomment>%L1 is the most tiles a set holds</extracomment>
        <translation>
            <numerusform>L&apos;image contient 1 tuile, mais il ne reste de place que pour %n tuile dans le jeu (un jeu de tuiles contient au plus %L1 tuiles).</numerusform>
            <numerusform>L&apos;image contient 1 tuile, mais il ne reste de place que pour %n tuiles dans le jeu (un jeu de tuiles contient au plus %L1 tuiles).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The picture holds %L1 tiles, but only %n more fit in the set (a tile set holds at most %L2 tiles).</source>
        <translation>
            <numerusform>L&apos;image contient %L1 tuiles, mais il ne reste de place que pour %n tuile dans le jeu (un jeu de tuiles contient au plus %L2 tuiles).</numerusform>
            <numerusform>L&apos;image contient %L1 tuiles, mais il ne reste de place que pour %n tuiles dans le jeu (un jeu de tuiles contient au plus %L2 tuiles).</numerusform>
        </translation>
    </message>
    <message>
        <source>The picture is smaller than one 16 x 16 tile.</source>
        <translation>L&apos;image est plus petite qu&apos;une tuile 16 x 16.</translation>
    </message>
    <message>
        <source>Every tile of the picture was skipped. %1</source>
        <translation>Toutes les tuiles de l&apos;image ont été omises. %1</translation>
    </message>
    <message numerus="yes">
        <source>Only whole 16 x 16 tiles were imported: %n columns and 1 row of pixels at the right and bottom of the picture were left out.</source>
        <extracomment>%n is a number of columns of pixels (0 to 15)</extracomment>
        <translation>
            <numerusform>Seules les tuiles 16 x 16 entières ont été importées&#xa0;: %n colonne et 1 ligne de pixels à droite et en bas de l&apos;image ont été laissées de côté.</numerusform>
            <numerusform>Seules les tuiles 16 x 16 entières ont été importées&#xa0;: %n colonnes et 1 ligne de pixels à droite et en bas de l&apos;image ont été laissées de côté.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Only whole 16 x 16 tiles were imported: %n columns and %L1 rows of pixels at the right and bottom of the picture were left out.</source>
        <translation>
            <numerusform>Seules les tuiles 16 x 16 entières ont été importées&#xa0;: %n colonne et %L1 lignes de pixels à droite et en bas de l&apos;image ont été laissées de côté.</numerusform>
            <numerusform>Seules les tuiles 16 x 16 entières ont été importées&#xa0;: %n colonnes et %L1 lignes de pixels à droite et en bas de l&apos;image ont été laissées de côté.</numerusform>
        </translation>
    </message>
    <message>
        <source>The tileset&apos;s picture sheet is written beside it as %1, which already exists. Do you want to replace it?</source>
        <extracomment>%1 is the picture sheet&apos;s path in quotes</extracomment>
        <translation>La planche d&apos;images du jeu de tuiles s&apos;écrit à côté de celui-ci sous le nom %1, qui existe déjà. Voulez-vous la remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>%1 was exported, but the system could not confirm that it is on disk: %2.</source>
        <extracomment>%1 is the file&apos;s path in quotes, %2 the system&apos;s error (in English)</extracomment>
        <translation>%1 a été exporté, mais le système n&apos;a pas pu confirmer qu&apos;il est sur le disque&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Could not export %1: %2.</source>
        <extracomment>%1 is the file&apos;s path in quotes, %2 the system&apos;s error (in English)</extracomment>
        <translation>Impossible d&apos;exporter %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <extracomment>A file&apos;s path inside a message, in the language&apos;s own quotation marks</extracomment>
        <translation>«&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <extracomment>%1 is the file&apos;s path in quotes</extracomment>
        <translation>%1 existe déjà. Voulez-vous le remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>Only the top left %L1 × %L2 pixels of the %L3 × %L4 on the clipboard fit the selection and were pasted; the rest was left out.</source>
        <extracomment>%L1 x %L2 is the part pasted, %L3 x %L4 the whole picture or tile, in pixels</extracomment>
        <translation>Seuls les %L1 × %L2 pixels en haut à gauche des %L3 × %L4 du presse-papiers tenaient dans la sélection et ont été collés&#xa0;; le reste a été laissé de côté.</translation>
    </message>
    <message numerus="yes">
        <source>Only the tile at the top left of the picture was pasted; the %n other tiles it holds were left out. Paste as New Tile takes them all.</source>
        <extracomment>%n is the number of the picture&apos;s other 16 x 16 tiles, which were not pasted</extracomment>
        <translation>
            <numerusform>Seule la tuile en haut à gauche de l&apos;image a été collée&#xa0;; l&apos;autre tuile qu&apos;elle contient a été laissée de côté. «&#xa0;Coller comme nouvelle tuile&#xa0;» les prend toutes.</numerusform>
            <numerusform>Seule la tuile en haut à gauche de l&apos;image a été collée&#xa0;; les %n autres tuiles qu&apos;elle contient ont été laissées de côté. «&#xa0;Coller comme nouvelle tuile&#xa0;» les prend toutes.</numerusform>
        </translation>
    </message>
    <message>
        <source>2 × 1 (&amp;wide)</source>
        <extracomment>View &gt; Block: two tiles side by side; the access key is the word&apos;s</extracomment>
        <translation>2 × 1 (&amp;large)</translation>
    </message>
    <message>
        <source>1 × 2 (&amp;tall)</source>
        <extracomment>View &gt; Block: two tiles one over the other; the access key is the word&apos;s</extracomment>
        <translation>1 × 2 (&amp;haut)</translation>
    </message>
    <message>
        <source>Drawing tool</source>
        <translation>Outil de dessin</translation>
    </message>
    <message>
        <source>Remove &amp;Tile</source>
        <translation>&amp;Supprimer la tuile</translation>
    </message>
    <message>
        <source>&amp;Move Tile Up</source>
        <translation>&amp;Monter la tuile</translation>
    </message>
    <message>
        <source>Move Tile Do&amp;wn</source>
        <translation>Desce&amp;ndre la tuile</translation>
    </message>
    <message>
        <source>Dr&amp;awing Colour</source>
        <translation>&amp;Couleur de dessin</translation>
    </message>
    <message>
        <source>T&amp;ools</source>
        <translation>&amp;Outils</translation>
    </message>
    <message>
        <source>Do you want to save your work before continuing?</source>
        <translation>Voulez-vous enregistrer votre travail avant de continuer&#xa0;?</translation>
    </message>
</context>
<context>
    <name>kestrova::TileCanvas</name>
    <message>
        <source>Unexpected error</source>
        <translation>Erreur inattendue</translation>
    </message>
    <message>
        <source>Editing grid, tile %L1 of %L2</source>
        <extracomment>The grid&apos;s name for screen readers: %L1 is the selected tile&apos;s number</extracomment>
        <translation>Grille d&apos;édition, tuile %L1 sur %L2</translation>
    </message>
    <message>
        <source>Editing grid, block of %1 by %2 tiles from tile %L3 of %L4</source>
        <extracomment>The grid&apos;s name for screen readers: %1 tiles across by %2 down, from the tile numbered %L3</extracomment>
        <translation>Grille d&apos;édition, bloc de %1 par %2 tuiles à partir de la tuile %L3 sur %L4</translation>
    </message>
    <message>
        <source>Column %1, row %2: no tile</source>
        <extracomment>The pixel under the grid&apos;s cursor, in a block that runs past the last tile</extracomment>
        <translation>Colonne %1, ligne %2&#xa0;: aucune tuile</translation>
    </message>
    <message>
        <source>Column %1, row %2: %3</source>
        <extracomment>The pixel under the grid&apos;s cursor: %3 is its colour&apos;s name</extracomment>
        <translation>Colonne %1, ligne %2&#xa0;: %3</translation>
    </message>
</context>
<context>
    <name>kestrova::TileListModel</name>
    <message>
        <source>Tile %L1</source>
        <extracomment>A tile&apos;s entry in the list, for screen readers: its number</extracomment>
        <translation>Tuile %L1</translation>
    </message>
</context>
<context>
    <name>kestrova::TileListView</name>
    <message>
        <source>Tiles</source>
        <translation>Tuiles</translation>
    </message>
</context>
</TS>
