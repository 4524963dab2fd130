<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>kestrova::TMainForm</name>
    <message numerus="yes">
        <source>Only whole 16 x 16 tiles were taken from the picture: %n columns and 1 row of pixels at the right and bottom of the picture were left out.</source>
        <extracomment>%n is a number of columns of pixels (0 to 15)</extracomment>
        <translation>
            <numerusform>Only whole 16 x 16 tiles were taken from the picture: %n column and 1 row of pixels at the right and bottom of the picture were left out.</numerusform>
            <numerusform>Only whole 16 x 16 tiles were taken from the picture: %n columns and 1 row of pixels at the right and bottom of the picture were left out.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Only whole 16 x 16 tiles were taken from the picture: %n columns and %L1 rows of pixels at the right and bottom of the picture were left out.</source>
        <translation>
            <numerusform>Only whole 16 x 16 tiles were taken from the picture: %n column and %L1 rows of pixels at the right and bottom of the picture were left out.</numerusform>
            <numerusform>Only whole 16 x 16 tiles were taken from the picture: %n columns and %L1 rows of pixels at the right and bottom of the picture were left out.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n blank tiles were skipped.</source>
        <translation>
            <numerusform>%n blank tile was skipped.</numerusform>
            <numerusform>%n blank tiles were skipped.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate tiles were skipped.</source>
        <translation>
            <numerusform>%n duplicate tile was skipped.</numerusform>
            <numerusform>%n duplicate tiles were skipped.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The picture holds 1 tile, but only %n more fit in the set (a tile set holds at most %L1 tiles).</source>
        <extracomment>%L1 is the most tiles a set holds</extracomment>
        <translation>
            <numerusform>The picture holds 1 tile, but only %n more fits in the set (a tile set holds at most %L1 tiles).</numerusform>
            <numerusform>The picture holds 1 tile, but only %n more fit in the set (a tile set holds at most %L1 tiles).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The picture holds %L1 tiles, but only %n more fit in the set (a tile set holds at most %L2 tiles).</source>
        <translation>
            <numerusform>The picture holds %L1 tiles, but only %n more fits in the set (a tile set holds at most %L2 tiles).</numerusform>
            <numerusform>The picture holds %L1 tiles, but only %n more fit in the set (a tile set holds at most %L2 tiles).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Only whole 16 x 16 tiles were imported: %n columns and 1 row of pixels at the right and bottom of the picture were left out.</source>
        <extracomment>%n is a number of columns of pixels (0 to 15)</extracomment>
        <translation>
            <numerusform>Only whole 16 x 16 tiles were imported: %n column and 1 row of pixels at the right and bottom of the picture were left out.</numerusform>
            <numerusform>Only whole 16 x 16 tiles were imported: %n columns and 1 row of pixels at the right and bottom of the picture were left out.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Only whole 16 x 16 tiles were imported: %n columns and %L1 rows of pixels at the right and bottom of the picture were left out.</source>
        <translation>
            <numerusform>Only whole 16 x 16 tiles were imported: %n column and %L1 rows of pixels at the right and bottom of the picture were left out.</numerusform>
            <numerusform>Only whole 16 x 16 tiles were imported: %n columns and %L1 rows of pixels at the right and bottom of the picture were left out.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Only the tile at the top left of the picture was pasted; the %n other tiles it holds were left out. Paste as New Tile takes them all.</source>
        <extracomment>%n is the number of the picture&apos;s other 16 x 16 tiles, which were not pasted</extracomment>
        <translation>
            <numerusform>Only the tile at the top left of the picture was pasted; the other tile it holds was left out. Paste as New Tile takes them all.</numerusform>
            <numerusform>Only the tile at the top left of the picture was pasted; the %n other tiles it holds were left out. Paste as New Tile takes them all.</numerusform>
        </translation>
    </message>
</context>
</TS>
