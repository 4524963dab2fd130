<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;ller</translation>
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
</TS>
