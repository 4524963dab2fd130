<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Colour</name>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Light Gray</source>
        <translation>Hellgrau</translation>
    </message>
    <message>
        <source>Dark Gray</source>
        <translation>Dunkelgrau</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
</context>
<context>
    <name>EditHistory</name>
    <message>
        <source>&amp;Undo Paint</source>
        <translation>&amp;Rückgängig: Malen</translation>
    </message>
    <message>
        <source>&amp;Redo Paint</source>
        <translation>&amp;Wiederherstellen: Malen</translation>
    </message>
    <message>
        <source>&amp;Undo Line</source>
        <translation>&amp;Rückgängig: Linie</translation>
    </message>
    <message>
        <source>&amp;Redo Line</source>
        <translation>&amp;Wiederherstellen: Linie</translation>
    </message>
    <message>
        <source>&amp;Undo Rectangle</source>
        <translation>&amp;Rückgängig: Rechteck</translation>
    </message>
    <message>
        <source>&amp;Redo Rectangle</source>
        <translation>&amp;Wiederherstellen: Rechteck</translation>
    </message>
    <message>
        <source>&amp;Undo Filled Rectangle</source>
        <translation>&amp;Rückgängig: Gefülltes Rechteck</translation>
    </message>
    <message>
        <source>&amp;Redo Filled Rectangle</source>
        <translation>&amp;Wiederherstellen: Gefülltes Rechteck</translation>
    </message>
    <message>
        <source>&amp;Undo Ellipse</source>
        <translation>&amp;Rückgängig: Ellipse</translation>
    </message>
    <message>
        <source>&amp;Redo Ellipse</source>
        <translation>&amp;Wiederherstellen: Ellipse</translation>
    </message>
    <message>
        <source>&amp;Undo Filled Ellipse</source>
        <translation>&amp;Rückgängig: Gefüllte Ellipse</translation>
    </message>
    <message>
        <source>&amp;Redo Filled Ellipse</source>
        <translation>&amp;Wiederherstellen: Gefüllte Ellipse</translation>
    </message>
    <message>
        <source>&amp;Undo Fill</source>
        <translation>&amp;Rückgängig: Füllen</translation>
    </message>
    <message>
        <source>&amp;Redo Fill</source>
        <translation>&amp;Wiederherstellen: Füllen</translation>
    </message>
    <message>
        <source>&amp;Undo Move Selection</source>
        <translation>&amp;Rückgängig: Auswahl verschieben</translation>
    </message>
    <message>
        <source>&amp;Redo Move Selection</source>
        <translation>&amp;Wiederherstellen: Auswahl verschieben</translation>
    </message>
    <message>
        <source>&amp;Undo Clear Selection</source>
        <translation>&amp;Rückgängig: Auswahl leeren</translation>
    </message>
    <message>
        <source>&amp;Redo Clear Selection</source>
        <translation>&amp;Wiederherstellen: Auswahl leeren</translation>
    </message>
    <message>
        <source>&amp;Undo Flip Horizontal</source>
        <translation>&amp;Rückgängig: Horizontal kippen</translation>
    </message>
    <message>
        <source>&amp;Redo Flip Horizontal</source>
        <translation>&amp;Wiederherstellen: Horizontal kippen</translation>
    </message>
    <message>
        <source>&amp;Undo Flip Vertical</source>
        <translation>&amp;Rückgängig: Vertikal kippen</translation>
    </message>
    <message>
        <source>&amp;Redo Flip Vertical</source>
        <translation>&amp;Wiederherstellen: Vertikal kippen</translation>
    </message>
    <message>
        <source>&amp;Undo Rotate Clockwise</source>
        <translation>&amp;Rückgängig: Im Uhrzeigersinn drehen</translation>
    </message>
    <message>
        <source>&amp;Redo Rotate Clockwise</source>
        <translation>&amp;Wiederherstellen: Im Uhrzeigersinn drehen</translation>
    </message>
    <message>
        <source>&amp;Undo Rotate Counter-clockwise</source>
        <translation>&amp;Rückgängig: Gegen den Uhrzeigersinn drehen</translation>
    </message>
    <message>
        <source>&amp;Redo Rotate Counter-clockwise</source>
        <translation>&amp;Wiederherstellen: Gegen den Uhrzeigersinn drehen</translation>
    </message>
    <message>
        <source>&amp;Undo Shift Left</source>
        <translation>&amp;Rückgängig: Pixel nach links verschieben</translation>
    </message>
    <message>
        <source>&amp;Redo Shift Left</source>
        <translation>&amp;Wiederherstellen: Pixel nach links verschieben</translation>
    </message>
    <message>
        <source>&amp;Undo Shift Right</source>
        <translation>&amp;Rückgängig: Pixel nach rechts verschieben</translation>
    </message>
    <message>
        <source>&amp;Redo Shift Right</source>
        <translation>&amp;Wiederherstellen: Pixel nach rechts verschieben</translation>
    </message>
    <message>
        <source>&amp;Undo Shift Up</source>
        <translation>&amp;Rückgängig: Pixel nach oben verschieben</translation>
    </message>
    <message>
        <source>&amp;Redo Shift Up</source>
        <translation>&amp;Wiederherstellen: Pixel nach oben verschieben</translation>
    </message>
    <message>
        <source>&amp;Undo Shift Down</source>
        <translation>&amp;Rückgängig: Pixel nach unten verschieben</translation>
    </message>
    <message>
        <source>&amp;Redo Shift Down</source>
        <translation>&amp;Wiederherstellen: Pixel nach unten verschieben</translation>
    </message>
    <message>
        <source>&amp;Undo Invert</source>
        <translation>&amp;Rückgängig: Invertieren</translation>
    </message>
    <message>
        <source>&amp;Redo Invert</source>
        <translation>&amp;Wiederherstellen: Invertieren</translation>
    </message>
    <message>
        <source>&amp;Undo Clear</source>
        <translation>&amp;Rückgängig: Leeren</translation>
    </message>
    <message>
        <source>&amp;Redo Clear</source>
        <translation>&amp;Wiederherstellen: Leeren</translation>
    </message>
    <message>
        <source>&amp;Undo Insert Blank Tile</source>
        <translation>&amp;Rückgängig: Leere Kachel einfügen</translation>
    </message>
    <message>
        <source>&amp;Redo Insert Blank Tile</source>
        <translation>&amp;Wiederherstellen: Leere Kachel einfügen</translation>
    </message>
    <message>
        <source>&amp;Undo Duplicate Tile</source>
        <translation>&amp;Rückgängig: Kachel duplizieren</translation>
    </message>
    <message>
        <source>&amp;Redo Duplicate Tile</source>
        <translation>&amp;Wiederherstellen: Kachel duplizieren</translation>
    </message>
    <message>
        <source>&amp;Undo Add Tile</source>
        <translation>&amp;Rückgängig: Kachel hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Redo Add Tile</source>
        <translation>&amp;Wiederherstellen: Kachel hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Undo Remove Tile</source>
        <translation>&amp;Rückgängig: Kachel entfernen</translation>
    </message>
    <message>
        <source>&amp;Redo Remove Tile</source>
        <translation>&amp;Wiederherstellen: Kachel entfernen</translation>
    </message>
    <message>
        <source>&amp;Undo Move Tile</source>
        <translation>&amp;Rückgängig: Kachel verschieben</translation>
    </message>
    <message>
        <source>&amp;Redo Move Tile</source>
        <translation>&amp;Wiederherstellen: Kachel verschieben</translation>
    </message>
    <message>
        <source>&amp;Undo Move Up</source>
        <translation>&amp;Rückgängig: Kachel nach oben verschieben</translation>
    </message>
    <message>
        <source>&amp;Redo Move Up</source>
        <translation>&amp;Wiederherstellen: Kachel nach oben verschieben</translation>
    </message>
    <message>
        <source>&amp;Undo Move Down</source>
        <translation>&amp;Rückgängig: Kachel nach unten verschieben</translation>
    </message>
    <message>
        <source>&amp;Redo Move Down</source>
        <translation>&amp;Wiederherstellen: Kachel nach unten verschieben</translation>
    </message>
    <message>
        <source>&amp;Undo Paste</source>
        <translation>&amp;Rückgängig: Einfügen</translation>
    </message>
    <message>
        <source>&amp;Redo Paste</source>
        <translation>&amp;Wiederherstellen: Einfügen</translation>
    </message>
    <message>
        <source>&amp;Undo Paste as New Tile</source>
        <translation>&amp;Rückgängig: Als neue Kachel einfügen</translation>
    </message>
    <message>
        <source>&amp;Redo Paste as New Tile</source>
        <translation>&amp;Wiederherstellen: Als neue Kachel einfügen</translation>
    </message>
    <message>
        <source>&amp;Undo Import Picture</source>
        <translation>&amp;Rückgängig: Bild importieren</translation>
    </message>
    <message>
        <source>&amp;Redo Import Picture</source>
        <translation>&amp;Wiederherstellen: Bild importieren</translation>
    </message>
    <message>
        <source>&amp;Undo Rename</source>
        <translation>&amp;Rückgängig: Umbenennen</translation>
    </message>
    <message>
        <source>&amp;Redo Rename</source>
        <translation>&amp;Wiederherstellen: Umbenennen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <extracomment>The Edit menu&apos;s item that takes back the last step; %1 is the step&apos;s name as the program keeps it (English).</extracomment>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <extracomment>The Edit menu&apos;s item that does the last step taken back again; %1 is the step&apos;s name as the program keeps it (English).</extracomment>
        <translation>&amp;Wiederherstellen: %1</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>16x16 Tile File (*.t16)</source>
        <translation>16x16-Kacheldatei (*.t16)</translation>
    </message>
    <message>
        <source>TI 89 File (*.89z)</source>
        <translation>TI-89-Datei (*.89z)</translation>
    </message>
    <message>
        <source>TI 92+ File (*.9xz)</source>
        <translation>TI-92+-Datei (*.9xz)</translation>
    </message>
    <message>
        <source>Voyage 200 File (*.v2y)</source>
        <translation>Voyage-200-Datei (*.v2y)</translation>
    </message>
    <message>
        <source>Pictures (*.png *.bmp *.gif *.jpg *.jpeg *.ppm *.pgm *.pbm *.ico *.xpm)</source>
        <extracomment>The patterns in brackets stay as they are.</extracomment>
        <translation>Bilder (*.png *.bmp *.gif *.jpg *.jpeg *.ppm *.pgm *.pbm *.ico *.xpm)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>PrivateFolder</name>
    <message>
        <source>The folder is a symbolic link</source>
        <translation>Der Ordner ist eine symbolische Verknüpfung</translation>
    </message>
    <message>
        <source>The folder belongs to another user</source>
        <translation>Der Ordner gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>Other users may change the folder</source>
        <translation>Andere Benutzer können den Ordner ändern</translation>
    </message>
</context>
<context>
    <name>PrivateLock</name>
    <message>
        <source>The lock file is not a regular file</source>
        <translation>Die Sperrdatei ist keine normale Datei</translation>
    </message>
</context>
<context>
    <name>RecoveryStore</name>
    <message>
        <source>There is no data folder</source>
        <translation>Es gibt keinen Datenordner</translation>
    </message>
    <message>
        <source>No free name for a copy was found</source>
        <translation>Für eine Kopie wurde kein freier Name gefunden</translation>
    </message>
    <message>
        <source>%1; it could not be moved aside (%2)</source>
        <extracomment>%1 is what is wrong with the copy (in English), %2 the system&apos;s error</extracomment>
        <translation>%1; sie konnte nicht beiseitegelegt werden (%2)</translation>
    </message>
    <message>
        <source>%1; it was moved to &quot;%2&quot;</source>
        <extracomment>%1 is what is wrong with the copy (in English), %2 the path it was moved to</extracomment>
        <translation>%1; sie wurde nach „%2“ verschoben</translation>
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
        <translation>Startet den Kachel-Editor Kestrova und öffnet FILE, falls angegeben: eine
Kacheldatei (.t16), eine Rechnerdatei (.89z, .9xz, .v2y) oder ein Bild (PNG,
BMP, GIF, JPEG...), dessen Kacheln ein neues Dokument bilden.
Qts eigene Optionen dürfen vor FILE stehen: -style NAME, -stylesheet PATH und
die, die --help-all auflistet.</translation>
    </message>
    <message>
        <source>The file to open.</source>
        <translation>Die zu öffnende Datei.</translation>
    </message>
    <message>
        <source>Try &apos;kestrova --help&apos;.</source>
        <translation>Versuchen Sie „kestrova --help“.</translation>
    </message>
    <message>
        <source>no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set).
Start Kestrova from a desktop session, or under a virtual display with xvfb-run.</source>
        <extracomment>DISPLAY, WAYLAND_DISPLAY and xvfb-run stay as they are.</extracomment>
        <translation>keine Anzeige verfügbar (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt).
Starten Sie Kestrova aus einer Desktop-Sitzung oder mit xvfb-run auf einer virtuellen Anzeige.</translation>
    </message>
    <message>
        <source>Kestrova opens one FILE at a time, not %1.</source>
        <extracomment>%1 is the number of files given, 2 or more.</extracomment>
        <translation>Kestrova öffnet immer nur eine Datei (FILE), nicht %1.</translation>
    </message>
</context>
<context>
    <name>kestrova-convert</name>
    <message>
        <source>Usage: kestrova-convert [options] INPUT OUTPUT
</source>
        <translation>Aufruf: kestrova-convert [Optionen] INPUT OUTPUT
</translation>
    </message>
    <message>
        <source>Reads INPUT, a tile file (.t16), a calculator file (.89z, .9xz, .v2y) or a
picture (PNG, BMP, GIF, PPM...), deciding by its content, and writes its
tiles to OUTPUT in the format OUTPUT&apos;s extension names (any letter case):
</source>
        <translation>Liest INPUT, eine Kacheldatei (.t16), eine Rechnerdatei (.89z, .9xz, .v2y) oder
ein Bild (PNG, BMP, GIF, PPM...), je nach Inhalt, und schreibt die Kacheln nach
OUTPUT, im Format, das die Endung von OUTPUT nennt (Groß- oder Kleinschreibung
beliebig):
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
        <translation>  .t16  16x16-Kacheldatei
  .89z  TI-89-Variablendatei
  .9xz  TI-92-Plus-Variablendatei
  .v2y  Voyage-200-Variablendatei
  .png  Bildtafel: die Kacheln in einem Raster, indiziertes PNG mit 4 Farben
  .tsx  Tiled-Kachelsatz, mit der Bildtafel daneben (gleicher Name, .png,
        ersetzt, falls vorhanden)
  .h    C-Header mit Arrays von unsigned short
  .s    Assembler-Quelltext für GNU as
  .asm  Assembler-Quelltext für A68k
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
        <translation>Optionen (jede nur, wo sie wirkt; jede andere Verwendung wird abgelehnt):
  --name NAME        Variablenname für .t16, .89z, .9xz, .v2y (1 bis 8 Zeichen,
                     zuerst ein Buchstabe, dann Buchstaben oder Ziffern), Name
                     des Kachelsatzes in .tsx; standardmäßig der eigene der
                     Eingabe oder, bei einer Eingabe ohne Namen (einem Bild),
                     einer aus den Buchstaben und Ziffern ihres Dateinamens
  --symbol NAME      Name der Arrays und Marken in .h, .s und .asm;
                     standardmäßig der Variablenname (--name, der eigene der
                     Eingabe oder einer aus dem Dateinamen der Eingabe)
  --columns N        Kacheln nebeneinander in einer .png-Bildtafel oder einem
                     .tsx-Kachelsatz, 1 bis 1024 (Standard 16)
  --scale N          Pixel je Kachelpixel in einer .png-Bildtafel, 1 bis 8
                     (Standard 1)
  --layout L         separate (helle und dunkle Ebene getrennt, Standard) oder
                     interleaved (Zeile für Zeile, hell, dann dunkel) in .h,
                     .s, .asm
  --skip-blank       leere Kacheln einer Bildeingabe auslassen
  --skip-duplicates  Kacheln einer Bildeingabe auslassen, die schon vorkamen
  --help             diese Hilfe anzeigen und beenden
  --version          die Version anzeigen und beenden
</translation>
    </message>
    <message>
        <source>It never replaces INPUT. On success it exits with 0, printing nothing but a
warning line when the system could not confirm that the output is on disk.
Otherwise it prints one line on standard error (and, for a wrong command
line, a line pointing to --help), exits non-zero and writes nothing.
</source>
        <translation>INPUT wird nie ersetzt. Bei Erfolg endet das Programm mit 0 und gibt nichts
aus, außer einer Warnzeile, wenn das System nicht bestätigen konnte, dass die
Ausgabe auf dem Datenträger ist. Andernfalls gibt es eine Zeile auf der
Standardfehlerausgabe aus (und bei einer falschen Befehlszeile eine Zeile mit
Verweis auf --help), endet mit einem Wert ungleich null und schreibt nichts.
</translation>
    </message>
    <message>
        <source>Try &apos;kestrova-convert --help&apos;.</source>
        <translation>Versuchen Sie „kestrova-convert --help“.</translation>
    </message>
    <message>
        <source>.t16, .89z, .9xz, .v2y, .tsx, .h, .s and .asm</source>
        <translation>.t16, .89z, .9xz, .v2y, .tsx, .h, .s und .asm</translation>
    </message>
    <message>
        <source>.h, .s and .asm</source>
        <translation>.h, .s und .asm</translation>
    </message>
    <message>
        <source>.png and .tsx</source>
        <translation>.png und .tsx</translation>
    </message>
    <message>
        <source>.png (a tileset&apos;s picture is at the tiles&apos; own size)</source>
        <translation>.png (die Bildtafel eines Kachelsatzes hat die Größe der Kacheln)</translation>
    </message>
    <message>
        <source>%1 needs a value.</source>
        <extracomment>%1 is an option, such as --name.</extracomment>
        <translation>%1 braucht einen Wert.</translation>
    </message>
    <message>
        <source>--columns takes a number from 1 to %1, not &quot;%2&quot;.</source>
        <translation>--columns nimmt eine Zahl von 1 bis %1, nicht „%2“.</translation>
    </message>
    <message>
        <source>--scale takes a number from 1 to %1, not &quot;%2&quot;.</source>
        <translation>--scale nimmt eine Zahl von 1 bis %1, nicht „%2“.</translation>
    </message>
    <message>
        <source>--layout takes separate or interleaved, not &quot;%1&quot;.</source>
        <extracomment>&quot;separate&quot; and &quot;interleaved&quot; are the values to type: they stay as they are.</extracomment>
        <translation>--layout nimmt separate oder interleaved, nicht „%1“.</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot;.</source>
        <translation>Unbekannte Option „%1“.</translation>
    </message>
    <message>
        <source>Give an input file and an output file.</source>
        <translation>Geben Sie eine Eingabedatei und eine Ausgabedatei an.</translation>
    </message>
    <message>
        <source>Unknown output type for &quot;%1&quot;: use .t16, .89z, .9xz, .v2y, .png, .tsx, .h, .s or .asm.</source>
        <translation>Unbekannter Ausgabetyp für „%1“: Verwenden Sie .t16, .89z, .9xz, .v2y, .png, .tsx, .h, .s oder .asm.</translation>
    </message>
    <message>
        <source>%1 does not apply to a .%2 output, only to %3.</source>
        <extracomment>%1 is an option, %2 the output&apos;s extension (png, h...), %3 a list of extensions, such as &quot;.png and .tsx&quot;.</extracomment>
        <translation>%1 gilt nicht für eine .%2-Ausgabe, nur für %3.</translation>
    </message>
    <message>
        <source>--name does not apply to a .%1 output given --symbol: the symbol names everything in it.</source>
        <extracomment>%1 is the output&apos;s extension: h, s or asm.</extracomment>
        <translation>--name gilt nicht für eine .%1-Ausgabe, wenn --symbol angegeben ist: Das Symbol benennt darin alles.</translation>
    </message>
    <message>
        <source>Bad file size: &quot;%1&quot;.</source>
        <translation>Falsche Dateigröße: „%1“.</translation>
    </message>
    <message>
        <source>Could not open &quot;%1&quot;: %2</source>
        <extracomment>%1 is a file, %2 the reason, a sentence.</extracomment>
        <translation>„%1“ konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no tiles to convert (it is smaller than 16 x 16, or every tile was skipped).</source>
        <translation>„%1“ enthält keine Kacheln zum Umwandeln (das Bild ist kleiner als 16 x 16, oder jede Kachel wurde ausgelassen).</translation>
    </message>
    <message>
        <source>%1 applies only to a picture input; &quot;%2&quot; is a tile file.</source>
        <extracomment>%1 is an option, %2 the input file.</extracomment>
        <translation>%1 gilt nur für eine Bildeingabe; „%2“ ist eine Kacheldatei.</translation>
    </message>
    <message>
        <source>%1 applies only to a picture input; &quot;%2&quot; is a calculator file.</source>
        <translation>%1 gilt nur für eine Bildeingabe; „%2“ ist eine Rechnerdatei.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no variable name, and its file name has no letter to make one of: give one with --name.</source>
        <translation>„%1“ hat keinen Variablennamen, und sein Dateiname enthält keinen Buchstaben, aus dem sich einer bilden ließe: Geben Sie einen mit --name an.</translation>
    </message>
    <message>
        <source>%1 It is the name stored in &quot;%2&quot;: give another with --name.</source>
        <extracomment>%1 is what is wrong with the name, a sentence; %2 the input file.</extracomment>
        <translation>%1 Es ist der in „%2“ gespeicherte Name: Geben Sie mit --name einen anderen an.</translation>
    </message>
    <message>
        <source>%1 It is the name given with --name: give a symbol with --symbol.</source>
        <extracomment>%1 is what is wrong with the symbol, a sentence.</extracomment>
        <translation>%1 Es ist der mit --name angegebene Name: Geben Sie mit --symbol ein Symbol an.</translation>
    </message>
    <message>
        <source>%1 It is the variable name stored in &quot;%2&quot;: give a symbol with --symbol.</source>
        <extracomment>%1 is what is wrong with the symbol, a sentence; %2 the input file.</extracomment>
        <translation>%1 Es ist der in „%2“ gespeicherte Variablenname: Geben Sie mit --symbol ein Symbol an.</translation>
    </message>
    <message>
        <source>%1 It was made of the input&apos;s file name: give a symbol with --symbol.</source>
        <extracomment>%1 is what is wrong with the symbol, a sentence.</extracomment>
        <translation>%1 Dieser Name wurde aus dem Dateinamen der Eingabe gebildet: Geben Sie mit --symbol ein Symbol an.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no variable name, and its file name has no letter to make a symbol of: give one with --symbol.</source>
        <translation>„%1“ hat keinen Variablennamen, und sein Dateiname enthält keinen Buchstaben, aus dem sich ein Symbol bilden ließe: Geben Sie eines mit --symbol an.</translation>
    </message>
    <message>
        <source>Could not save &quot;%1&quot;: It is the input file, which is never replaced.</source>
        <translation>„%1“ konnte nicht gespeichert werden: Es ist die Eingabedatei, die nie ersetzt wird.</translation>
    </message>
    <message>
        <source>Could not save &quot;%1&quot;: Its picture sheet &quot;%2&quot; is the input file, which is never replaced.</source>
        <extracomment>%1 is the tileset to write, %2 its picture sheet.</extracomment>
        <translation>„%1“ konnte nicht gespeichert werden: Seine Bildtafel „%2“ ist die Eingabedatei, die nie ersetzt wird.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was written, but the system could not confirm that it is on disk: %2</source>
        <extracomment>%1 is the file written, %2 the reason, a sentence.</extracomment>
        <translation>„%1“ wurde geschrieben, aber das System konnte nicht bestätigen, dass die Datei auf dem Datenträger ist: %2</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <extracomment>The start of a line that warns of a problem, as in other programs.</extracomment>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source>Could not save &quot;%1&quot;: %2</source>
        <extracomment>%1 is a file, %2 the reason, a sentence.</extracomment>
        <translation>„%1“ konnte nicht gespeichert werden: %2</translation>
    </message>
</context>
<context>
    <name>kestrova::Errors</name>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <source>The file is read-only</source>
        <translation>Die Datei ist schreibgeschützt</translation>
    </message>
    <message>
        <source>Bad file size</source>
        <translation>Ungültige Dateigröße</translation>
    </message>
    <message>
        <source>This is a calculator variable file, not a tile file</source>
        <translation>Dies ist eine Variablendatei des Taschenrechners, keine Kacheldatei</translation>
    </message>
    <message>
        <source>There are no tiles to export.</source>
        <translation>Es gibt keine Kacheln zum Exportieren.</translation>
    </message>
    <message>
        <source>The variable&apos;s name must be at least one char.</source>
        <translation>Der Variablenname muss mindestens ein Zeichen lang sein.</translation>
    </message>
    <message>
        <source>The symbol must have at least one character.</source>
        <translation>Das Symbol muss mindestens ein Zeichen lang sein.</translation>
    </message>
    <message>
        <source>The file is not a recovery file</source>
        <translation>Die Datei ist keine Wiederherstellungskopie</translation>
    </message>
    <message>
        <source>The file ends in the middle of its header</source>
        <translation>Die Datei endet mitten in ihrem Kopf</translation>
    </message>
    <message>
        <source>The file is larger than any recovery file</source>
        <translation>Die Datei ist größer als jede Wiederherstellungskopie</translation>
    </message>
    <message>
        <source>The file holds no tiles</source>
        <translation>Die Datei enthält keine Kacheln</translation>
    </message>
    <message>
        <source>The checksum does not match</source>
        <translation>Die Prüfsumme stimmt nicht</translation>
    </message>
    <message>
        <source>The file is cut short</source>
        <translation>Die Datei ist abgeschnitten</translation>
    </message>
    <message>
        <source>The file is not a calculator variable file</source>
        <translation>Die Datei ist keine Variablendatei des Taschenrechners</translation>
    </message>
    <message>
        <source>The file holds no variable</source>
        <translation>Die Datei enthält keine Variable</translation>
    </message>
    <message>
        <source>The file is a group of one variable in a folder, not one variable</source>
        <translation>Die Datei ist eine Gruppe aus einer Variablen in einem Ordner, keine einzelne Variable</translation>
    </message>
    <message>
        <source>The variable&apos;s data starts inside the header</source>
        <translation>Die Daten der Variablen beginnen innerhalb des Kopfes</translation>
    </message>
    <message>
        <source>The file size in the header does not match the variable&apos;s size</source>
        <translation>Die Dateigröße im Kopf passt nicht zur Größe der Variablen</translation>
    </message>
    <message>
        <source>The variable has no &quot;TILE&quot; tag</source>
        <translation>Die Variable hat keine Kennung „TILE“</translation>
    </message>
    <message>
        <source>The variable is too short to hold a tile count</source>
        <translation>Die Variable ist zu kurz für eine Kachelanzahl</translation>
    </message>
    <message>
        <source>The variable holds no tiles</source>
        <translation>Die Variable enthält keine Kacheln</translation>
    </message>
    <message>
        <source>The PNG picture is damaged: a part of it runs past its end</source>
        <translation>Das PNG-Bild ist beschädigt: ein Teil reicht über sein Ende hinaus</translation>
    </message>
    <message>
        <source>The picture is empty</source>
        <translation>Das Bild ist leer</translation>
    </message>
    <message>
        <source>Not a picture Kestrova can read</source>
        <translation>Kein Bild, das Kestrova lesen kann</translation>
    </message>
    <message>
        <source>The file is empty</source>
        <translation>Die Datei ist leer</translation>
    </message>
    <message>
        <source>The file is not a tile file, a calculator file or a picture Kestrova reads</source>
        <translation>Die Datei ist weder eine Kacheldatei noch eine Variablendatei des Taschenrechners noch ein Bild, das Kestrova liest</translation>
    </message>
</context>
<context>
    <name>kestrova::ExportDialog</name>
    <message>
        <source>Picture sheet (*.png)</source>
        <translation>Bildtafel (*.png)</translation>
    </message>
    <message>
        <source>Tiled tileset (*.tsx)</source>
        <translation>Tiled-Kachelsatz (*.tsx)</translation>
    </message>
    <message>
        <source>C header (*.h)</source>
        <translation>C-Header (*.h)</translation>
    </message>
    <message>
        <source>Assembly, GNU as (*.s)</source>
        <translation>Assembler, GNU as (*.s)</translation>
    </message>
    <message>
        <source>Assembly, A68k (*.asm)</source>
        <translation>Assembler, A68k (*.asm)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>x</source>
        <extracomment>After the scale&apos;s number: 2x is twice the tiles&apos; size</extracomment>
        <translation>x</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Separate planes</source>
        <translation>Getrennte Ebenen</translation>
    </message>
    <message>
        <source>Interleaved rows</source>
        <translation>Verschachtelte Zeilen</translation>
    </message>
    <message>
        <source>&amp;Columns:</source>
        <translation>Spa&amp;lten:</translation>
    </message>
    <message>
        <source>Sc&amp;ale:</source>
        <translation>S&amp;kalierung:</translation>
    </message>
    <message>
        <source>Sy&amp;mbol:</source>
        <translation>Sy&amp;mbol:</translation>
    </message>
    <message>
        <source>La&amp;yout:</source>
        <translation>&amp;Anordnung:</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>kestrova::FileChangeController</name>
    <message>
        <source>%1 was changed by another program since you opened it.</source>
        <extracomment>%1 is the file&apos;s path in quotes</extracomment>
        <translation>%1 wurde von einem anderen Programm geändert, seit Sie die Datei geöffnet haben.</translation>
    </message>
    <message>
        <source>Overwrite replaces the other program&apos;s changes with your work; Save As... writes your work to another file.</source>
        <translation>Überschreiben ersetzt die Änderungen des anderen Programms durch Ihre Arbeit; Speichern unter... schreibt Ihre Arbeit in eine andere Datei.</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>&amp;Überschreiben</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>%1 is already open in another Kestrova window.</source>
        <extracomment>%1 is the file&apos;s path in quotes</extracomment>
        <translation>%1 ist bereits in einem anderen Kestrova-Fenster geöffnet.</translation>
    </message>
    <message>
        <source>&amp;Open Anyway</source>
        <translation>&amp;Trotzdem öffnen</translation>
    </message>
    <message>
        <source>%1 was changed by another program. Do you want to reload it?</source>
        <extracomment>%1 is the file&apos;s path in quotes</extracomment>
        <translation>%1 wurde von einem anderen Programm geändert. Möchten Sie die Datei neu laden?</translation>
    </message>
    <message>
        <source>%1 was changed by another program. Your unsaved work stays as it is; Save will ask before it replaces the file.</source>
        <extracomment>%1 is the file&apos;s path in quotes</extracomment>
        <translation>%1 wurde von einem anderen Programm geändert. Ihre ungespeicherte Arbeit bleibt, wie sie ist; Speichern fragt nach, bevor es die Datei ersetzt.</translation>
    </message>
</context>
<context>
    <name>kestrova::GoToTileDialog</name>
    <message>
        <source>Go to Tile</source>
        <translation>Zu Kachel springen</translation>
    </message>
    <message>
        <source>Type the number of the tile to go to, from 1 to %L1.</source>
        <translation>Geben Sie die Nummer der Kachel ein, zu der gesprungen werden soll (1 bis %L1).</translation>
    </message>
</context>
<context>
    <name>kestrova::ImportPictureDialog</name>
    <message>
        <source>Import Picture</source>
        <translation>Bild importieren</translation>
    </message>
    <message>
        <source>Skip &amp;blank tiles</source>
        <translation>&amp;Leere Kacheln überspringen</translation>
    </message>
    <message>
        <source>Skip &amp;duplicate tiles</source>
        <translation>&amp;Doppelte Kacheln überspringen</translation>
    </message>
</context>
<context>
    <name>kestrova::PreviewWindow</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
</context>
<context>
    <name>kestrova::RecoveryController</name>
    <message>
        <source>Unsaved work is not protected against a crash: %1: %2.</source>
        <extracomment>%1 is the recovery copy&apos;s path in quotes, %2 the system&apos;s error</extracomment>
        <translation>Ungespeicherte Arbeit ist nicht gegen einen Absturz geschützt: %1: %2.</translation>
    </message>
    <message>
        <source>A recovery copy could not be read: %1.</source>
        <extracomment>%1 is what is wrong with the copy</extracomment>
        <translation>Eine Wiederherstellungskopie konnte nicht gelesen werden: %1.</translation>
    </message>
    <message>
        <source>Kestrova did not close properly. Restore the unsaved work on an untitled set from %1?</source>
        <extracomment>%1 is the date and time of the copy</extracomment>
        <translation>Kestrova wurde nicht ordnungsgemäß beendet. Die ungespeicherte Arbeit an einem unbenannten Kachelsatz vom %1 wiederherstellen?</translation>
    </message>
    <message>
        <source>Kestrova did not close properly. Restore the unsaved work on %1 from %2?</source>
        <extracomment>%1 is the file&apos;s path in quotes, %2 the date and time of the copy</extracomment>
        <translation>Kestrova wurde nicht ordnungsgemäß beendet. Die ungespeicherte Arbeit an %1 vom %2 wiederherstellen?</translation>
    </message>
    <message>
        <source>Discard deletes this work for good. Later keeps it, and Kestrova asks again at its next start.</source>
        <translation>„Verwerfen“ löscht diese Arbeit endgültig. „Später“ behält sie, und Kestrova fragt beim nächsten Start erneut.</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation>&amp;Später</translation>
    </message>
    <message>
        <source>The unsaved work on an untitled set from %1 was deleted.</source>
        <extracomment>%1 is the date and time of the copy</extracomment>
        <translation>Die ungespeicherte Arbeit an einem unbenannten Kachelsatz vom %1 wurde gelöscht.</translation>
    </message>
    <message>
        <source>The unsaved work on %1 from %2 was deleted.</source>
        <translation>Die ungespeicherte Arbeit an %1 vom %2 wurde gelöscht.</translation>
    </message>
    <message>
        <source>The unsaved work on an untitled set from %1 could not be deleted. Kestrova offers it again at its next start.</source>
        <extracomment>%1 is the date and time of the copy</extracomment>
        <translation>Die ungespeicherte Arbeit an einem unbenannten Kachelsatz vom %1 konnte nicht gelöscht werden. Kestrova bietet sie beim nächsten Start erneut an.</translation>
    </message>
    <message>
        <source>The unsaved work on %1 from %2 could not be deleted. Kestrova offers it again at its next start.</source>
        <translation>Die ungespeicherte Arbeit an %1 vom %2 konnte nicht gelöscht werden. Kestrova bietet sie beim nächsten Start erneut an.</translation>
    </message>
</context>
<context>
    <name>kestrova::TMainForm</name>
    <message>
        <source>Unexpected error</source>
        <translation>Unerwarteter Fehler</translation>
    </message>
    <message>
        <source>&amp;Pencil</source>
        <translation>&amp;Stift</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Stift</translation>
    </message>
    <message>
        <source>&amp;Line</source>
        <translation>&amp;Linie</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>&amp;Rectangle</source>
        <translation>&amp;Rechteck</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Filled Rect&amp;angle</source>
        <translation>&amp;Gefülltes Rechteck</translation>
    </message>
    <message>
        <source>Filled Rectangle</source>
        <translation>Gefülltes Rechteck</translation>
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
        <translation>Gefüllte Ell&amp;ipse</translation>
    </message>
    <message>
        <source>Filled Ellipse</source>
        <translation>Gefüllte Ellipse</translation>
    </message>
    <message>
        <source>&amp;Fill</source>
        <translation>&amp;Füllen</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Füllen</translation>
    </message>
    <message>
        <source>Pick &amp;Colour</source>
        <translation>Farbe &amp;aufnehmen</translation>
    </message>
    <message>
        <source>Pick Colour</source>
        <translation>Farbe aufnehmen</translation>
    </message>
    <message>
        <source>Selec&amp;t</source>
        <translation>Aus&amp;wählen</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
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
        <translation>Zeichenfarbe</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>A tooltip: a control&apos;s name, and in brackets its key</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Add Tile</source>
        <translation>Kachel hinzufügen</translation>
    </message>
    <message>
        <source>Remove Tile</source>
        <translation>Kachel entfernen</translation>
    </message>
    <message>
        <source>Move Tile Up</source>
        <translation>Kachel nach oben verschieben</translation>
    </message>
    <message>
        <source>Move Tile Down</source>
        <translation>Kachel nach unten verschieben</translation>
    </message>
    <message>
        <source>Variable Name (8 chars maximum) :</source>
        <translation>Variablenname (max. 8 Zeichen):</translation>
    </message>
    <message>
        <source>Flip &amp;Horizontal</source>
        <translation>&amp;Horizontal kippen</translation>
    </message>
    <message>
        <source>Flip &amp;Vertical</source>
        <translation>&amp;Vertikal kippen</translation>
    </message>
    <message>
        <source>Rotate &amp;Clockwise</source>
        <translation>Im Uhrzeigersinn &amp;drehen</translation>
    </message>
    <message>
        <source>Rotate C&amp;ounter-clockwise</source>
        <translation>&amp;Gegen den Uhrzeigersinn drehen</translation>
    </message>
    <message>
        <source>Shift &amp;Left</source>
        <translation>Pixel nach &amp;links verschieben</translation>
    </message>
    <message>
        <source>Shift &amp;Right</source>
        <translation>Pixel nach &amp;rechts verschieben</translation>
    </message>
    <message>
        <source>Shift &amp;Up</source>
        <translation>Pixel nach &amp;oben verschieben</translation>
    </message>
    <message>
        <source>Shift &amp;Down</source>
        <translation>Pixel nach &amp;unten verschieben</translation>
    </message>
    <message>
        <source>&amp;Invert</source>
        <translation>&amp;Invertieren</translation>
    </message>
    <message>
        <source>Cl&amp;ear</source>
        <translation>L&amp;eeren</translation>
    </message>
    <message>
        <source>&amp;Fill with Drawing Colour</source>
        <translation>Mit Zeichenfarbe &amp;füllen</translation>
    </message>
    <message>
        <source>Insert &amp;Blank Tile</source>
        <translation>Leere Kachel ei&amp;nfügen</translation>
    </message>
    <message>
        <source>Du&amp;plicate Tile</source>
        <translation>Kachel du&amp;plizieren</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Import Picture...</source>
        <translation>Bild &amp;importieren...</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Copy Selected</source>
        <translation>Ausgewähltes &amp;kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste into Selected Tile</source>
        <translation>In ausgewählte Kachel &amp;einfügen</translation>
    </message>
    <message>
        <source>P&amp;aste as New Tile</source>
        <translation>Als &amp;neue Kachel einfügen</translation>
    </message>
    <message>
        <source>&amp;Go to Tile…</source>
        <translation>Zu Kachel &amp;springen…</translation>
    </message>
    <message>
        <source>&amp;Show Grid</source>
        <translation>&amp;Raster anzeigen</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Vorschau</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>Mirror &amp;Horizontally</source>
        <translation>&amp;Horizontal spiegeln</translation>
    </message>
    <message>
        <source>Mirror &amp;Vertically</source>
        <translation>V&amp;ertikal spiegeln</translation>
    </message>
    <message>
        <source>&amp;White</source>
        <translation>&amp;Weiß</translation>
    </message>
    <message>
        <source>&amp;Light Gray</source>
        <translation>&amp;Hellgrau</translation>
    </message>
    <message>
        <source>&amp;Dark Gray</source>
        <translation>&amp;Dunkelgrau</translation>
    </message>
    <message>
        <source>&amp;Black</source>
        <translation>&amp;Schwarz</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Kachel</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Block</source>
        <translation>&amp;Block</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>All tile files (*.t16 *.89z *.9xz *.v2y)</source>
        <translation>Alle Kacheldateien (*.t16 *.89z *.9xz *.v2y)</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>A tile set holds at most %L1 tiles.</source>
        <translation>Ein Kachelsatz enthält höchstens %L1 Kacheln.</translation>
    </message>
    <message>
        <source>The variable&apos;s name must be at least one char</source>
        <translation>Der Variablenname muss mindestens ein Zeichen lang sein</translation>
    </message>
    <message>
        <source>Bad file size: %1.</source>
        <extracomment>%1 is the file&apos;s path in quotes</extracomment>
        <translation>Falsche Dateigröße: %1.</translation>
    </message>
    <message>
        <source>Could not open %1: %2.</source>
        <extracomment>%1 is the file&apos;s path in quotes, %2 what is wrong with it (in English)</extracomment>
        <translation>%1 konnte nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>The picture holds %L1 tiles, but a tile set holds at most %L2 tiles.</source>
        <translation>Das Bild enthält %L1 Kacheln, aber ein Kachelsatz enthält höchstens %L2 Kacheln.</translation>
    </message>
    <message numerus="yes">
        <source>Only whole 16 x 16 tiles were taken from the picture: %n columns and 1 row of pixels at the right and bottom of the picture were left out.</source>
        <extracomment>%n is a number of columns of pixels (0 to 15)</extracomment>
        <translation>
            <numerusform>Aus dem Bild wurden nur ganze Kacheln von 16 x 16 Pixeln übernommen: %n Pixelspalte und 1 Pixelzeile am rechten und unteren Rand des Bildes wurden ausgelassen.</numerusform>
            <numerusform>Aus dem Bild wurden nur ganze Kacheln von 16 x 16 Pixeln übernommen: %n Pixelspalten und 1 Pixelzeile am rechten und unteren Rand des Bildes wurden ausgelassen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Only whole 16 x 16 tiles were taken from the picture: %n columns and %L1 rows of pixels at the right and bottom of the picture were left out.</source>
        <translation>
            <numerusform>Aus dem Bild wurden nur ganze Kacheln von 16 x 16 Pixeln übernommen: %n Pixelspalte und %L1 Pixelzeilen am rechten und unteren Rand des Bildes wurden ausgelassen.</numerusform>
            <numerusform>Aus dem Bild wurden nur ganze Kacheln von 16 x 16 Pixeln übernommen: %n Pixelspalten und %L1 Pixelzeilen am rechten und unteren Rand des Bildes wurden ausgelassen.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 was saved, but the system could not confirm that it is on disk: %2.</source>
        <extracomment>%1 is the file&apos;s path in quotes, %2 the system&apos;s error (in English)</extracomment>
        <translation>%1 wurde gespeichert, aber das System konnte nicht bestätigen, dass die Datei auf dem Datenträger ist: %2.</translation>
    </message>
    <message>
        <source>Could not save %1: %2.</source>
        <extracomment>%1 is the file&apos;s path in quotes, %2 the system&apos;s error (in English)</extracomment>
        <translation>%1 konnte nicht gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Untitled[*]</source>
        <extracomment>The window&apos;s title for new work; [*] is where the unsaved mark goes.</extracomment>
        <translation>Unbenannt[*]</translation>
    </message>
    <message>
        <source>&amp;Clear Recent</source>
        <translation>Liste &amp;leeren</translation>
    </message>
    <message>
        <source>%1 is no longer there; it was taken off the recent files.</source>
        <extracomment>%1 is the file&apos;s path in quotes</extracomment>
        <translation>%1 ist nicht mehr vorhanden; die Datei wurde aus der Liste der zuletzt geöffneten Dateien entfernt.</translation>
    </message>
    <message>
        <source>Could not paste the picture: %1.</source>
        <extracomment>%1 is what is wrong with the picture (in English)</extracomment>
        <translation>Das Bild konnte nicht eingefügt werden: %1.</translation>
    </message>
    <message>
        <source>Grayscale 16x16 Kestrova</source>
        <translation>Kestrova – Graustufen 16x16</translation>
    </message>
    <message>
        <source>Kestrova version %1
Tiles for the TI-89, TI-92 Plus and Voyage 200, by the Kestrova developers.</source>
        <extracomment>%1 is the version number</extracomment>
        <translation>Kestrova Version %1
Kacheln für TI-89, TI-92 Plus und Voyage 200, von den Kestrova-Entwicklern.</translation>
    </message>
    <message>
        <source>No blank tile was skipped.</source>
        <translation>Es wurde keine leere Kachel übersprungen.</translation>
    </message>
    <message numerus="yes">
        <source>%n blank tiles were skipped.</source>
        <translation>
            <numerusform>%n leere Kachel wurde übersprungen.</numerusform>
            <numerusform>%n leere Kacheln wurden übersprungen.</numerusform>
        </translation>
    </message>
    <message>
        <source>No duplicate tile was skipped.</source>
        <translation>Es wurde keine doppelte Kachel übersprungen.</translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate tiles were skipped.</source>
        <translation>
            <numerusform>%n doppelte Kachel wurde übersprungen.</numerusform>
            <numerusform>%n doppelte Kacheln wurden übersprungen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not import %1: %2.</source>
        <extracomment>%1 is the picture&apos;s path in quotes, %2 what is wrong with it (in English)
----------
%1 is the picture&apos;s path in quotes, %2 the system&apos;s error (in English)</extracomment>
        <translation>%1 konnte nicht importiert werden: %2.</translation>
    </message>
    <message numerus="yes">
        <source>The picture holds 1 tile, but only %n more fit in the set (a tile set holds at most %L1 tiles).</source>
        <extracomment>%L1 is the most tiles a set holds</extracomment>
        <translation>
            <numerusform>Das Bild enthält 1 Kachel, aber in den Kachelsatz passt nur noch %n weitere (ein Kachelsatz enthält höchstens %L1 Kacheln).</numerusform>
            <numerusform>Das Bild enthält 1 Kachel, aber in den Kachelsatz passen nur noch %n weitere (ein Kachelsatz enthält höchstens %L1 Kacheln).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The picture holds %L1 tiles, but only %n more fit in the set (a tile set holds at most %L2 tiles).</source>
        <translation>
            <numerusform>Das Bild enthält %L1 Kacheln, aber in den Kachelsatz passt nur noch %n weitere (ein Kachelsatz enthält höchstens %L2 Kacheln).</numerusform>
            <numerusform>Das Bild enthält %L1 Kacheln, aber in den Kachelsatz passen nur noch %n weitere (ein Kachelsatz enthält höchstens %L2 Kacheln).</numerusform>
        </translation>
    </message>
    <message>
        <source>The picture is smaller than one 16 x 16 tile.</source>
        <translation>Das Bild ist kleiner als eine Kachel von 16 x 16 Pixeln.</translation>
    </message>
    <message>
        <source>Every tile of the picture was skipped. %1</source>
        <translation>Alle Kacheln des Bildes wurden übersprungen. %1</translation>
    </message>
    <message numerus="yes">
        <source>Only whole 16 x 16 tiles were imported: %n columns and 1 row of pixels at the right and bottom of the picture were left out.</source>
        <extracomment>%n is a number of columns of pixels (0 to 15)</extracomment>
        <translation>
            <numerusform>Es wurden nur ganze Kacheln von 16 x 16 Pixeln importiert: %n Pixelspalte und 1 Pixelzeile am rechten und unteren Rand des Bildes wurden ausgelassen.</numerusform>
            <numerusform>Es wurden nur ganze Kacheln von 16 x 16 Pixeln importiert: %n Pixelspalten und 1 Pixelzeile am rechten und unteren Rand des Bildes wurden ausgelassen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Only whole 16 x 16 tiles were imported: %n columns and %L1 rows of pixels at the right and bottom of the picture were left out.</source>
        <translation>
            <numerusform>Es wurden nur ganze Kacheln von 16 x 16 Pixeln importiert: %n Pixelspalte und %L1 Pixelzeilen am rechten und unteren Rand des Bildes wurden ausgelassen.</numerusform>
            <numerusform>Es wurden nur ganze Kacheln von 16 x 16 Pixeln importiert: %n Pixelspalten und %L1 Pixelzeilen am rechten und unteren Rand des Bildes wurden ausgelassen.</numerusform>
        </translation>
    </message>
    <message>
        <source>The tileset&apos;s picture sheet is written beside it as %1, which already exists. Do you want to replace it?</source>
        <extracomment>%1 is the picture sheet&apos;s path in quotes</extracomment>
        <translation>Die Bildtafel des Kachelsatzes wird daneben als %1 gespeichert, und diese Datei existiert bereits. Möchten Sie sie ersetzen?</translation>
    </message>
    <message>
        <source>%1 was exported, but the system could not confirm that it is on disk: %2.</source>
        <extracomment>%1 is the file&apos;s path in quotes, %2 the system&apos;s error (in English)</extracomment>
        <translation>%1 wurde exportiert, aber das System konnte nicht bestätigen, dass die Datei auf dem Datenträger ist: %2.</translation>
    </message>
    <message>
        <source>Could not export %1: %2.</source>
        <extracomment>%1 is the file&apos;s path in quotes, %2 the system&apos;s error (in English)</extracomment>
        <translation>%1 konnte nicht exportiert werden: %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <extracomment>A file&apos;s path inside a message, in the language&apos;s own quotation marks</extracomment>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <extracomment>%1 is the file&apos;s path in quotes</extracomment>
        <translation>%1 ist bereits vorhanden. Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Only the top left %L1 × %L2 pixels of the %L3 × %L4 on the clipboard fit the selection and were pasted; the rest was left out.</source>
        <extracomment>%L1 x %L2 is the part pasted, %L3 x %L4 the whole picture or tile, in pixels</extracomment>
        <translation>Nur die oberen linken %L1 × %L2 Pixel der %L3 × %L4 in der Zwischenablage passten in die Auswahl und wurden eingefügt; der Rest wurde weggelassen.</translation>
    </message>
    <message numerus="yes">
        <source>Only the tile at the top left of the picture was pasted; the %n other tiles it holds were left out. Paste as New Tile takes them all.</source>
        <extracomment>%n is the number of the picture&apos;s other 16 x 16 tiles, which were not pasted</extracomment>
        <translation>
            <numerusform>Nur die Kachel oben links im Bild wurde eingefügt; die andere Kachel darin wurde weggelassen. „Als neue Kachel einfügen“ übernimmt alle.</numerusform>
            <numerusform>Nur die Kachel oben links im Bild wurde eingefügt; die %n anderen Kacheln darin wurden weggelassen. „Als neue Kachel einfügen“ übernimmt alle.</numerusform>
        </translation>
    </message>
    <message>
        <source>2 × 1 (&amp;wide)</source>
        <extracomment>View &gt; Block: two tiles side by side; the access key is the word&apos;s</extracomment>
        <translation>2 × 1 (&amp;breit)</translation>
    </message>
    <message>
        <source>1 × 2 (&amp;tall)</source>
        <extracomment>View &gt; Block: two tiles one over the other; the access key is the word&apos;s</extracomment>
        <translation>1 × 2 (&amp;hoch)</translation>
    </message>
    <message>
        <source>Drawing tool</source>
        <translation>Zeichenwerkzeug</translation>
    </message>
    <message>
        <source>Remove &amp;Tile</source>
        <translation>&amp;Kachel entfernen</translation>
    </message>
    <message>
        <source>&amp;Move Tile Up</source>
        <translation>Kachel nach o&amp;ben verschieben</translation>
    </message>
    <message>
        <source>Move Tile Do&amp;wn</source>
        <translation>Kachel nach un&amp;ten verschieben</translation>
    </message>
    <message>
        <source>Dr&amp;awing Colour</source>
        <translation>&amp;Zeichenfarbe</translation>
    </message>
    <message>
        <source>T&amp;ools</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>Do you want to save your work before continuing?</source>
        <translation>Möchten Sie Ihre Arbeit speichern, bevor Sie fortfahren?</translation>
    </message>
</context>
<context>
    <name>kestrova::TileCanvas</name>
    <message>
        <source>Unexpected error</source>
        <translation>Unerwarteter Fehler</translation>
    </message>
    <message>
        <source>Editing grid, tile %L1 of %L2</source>
        <extracomment>The grid&apos;s name for screen readers: %L1 is the selected tile&apos;s number</extracomment>
        <translation>Bearbeitungsraster, Kachel %L1 von %L2</translation>
    </message>
    <message>
        <source>Editing grid, block of %1 by %2 tiles from tile %L3 of %L4</source>
        <extracomment>The grid&apos;s name for screen readers: %1 tiles across by %2 down, from the tile numbered %L3</extracomment>
        <translation>Bearbeitungsraster, Block von %1 mal %2 Kacheln ab Kachel %L3 von %L4</translation>
    </message>
    <message>
        <source>Column %1, row %2: no tile</source>
        <extracomment>The pixel under the grid&apos;s cursor, in a block that runs past the last tile</extracomment>
        <translation>Spalte %1, Zeile %2: keine Kachel</translation>
    </message>
    <message>
        <source>Column %1, row %2: %3</source>
        <extracomment>The pixel under the grid&apos;s cursor: %3 is its colour&apos;s name</extracomment>
        <translation>Spalte %1, Zeile %2: %3</translation>
    </message>
</context>
<context>
    <name>kestrova::TileListModel</name>
    <message>
        <source>Tile %L1</source>
        <extracomment>A tile&apos;s entry in the list, for screen readers: its number</extracomment>
        <translation>Kachel %L1</translation>
    </message>
</context>
<context>
    <name>kestrova::TileListView</name>
    <message>
        <source>Tiles</source>
        <translation>Kacheln</translation>
    </message>
</context>
</TS>
