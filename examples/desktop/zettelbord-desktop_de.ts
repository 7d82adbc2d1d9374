<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>SearchWindow</name>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Type the address of a results page and press Search.</source>
        <translation>Die Adresse einer Ergebnisseite eingeben und auf Suchen drücken.</translation>
    </message>
    <message>
        <source>Zettelbord search</source>
        <translation>Zettelbord-Suche</translation>
    </message>
    <message>
        <source> page</source>
        <translation> Seite</translation>
    </message>
    <message>
        <source> pages</source>
        <translation> Seiten</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adresse:</translation>
    </message>
    <message>
        <source>Not opened: the ad&apos;s address is not an http or https address (%1)</source>
        <translation>Nicht geöffnet: Die Adresse der Anzeige ist keine http- oder https-Adresse (%1)</translation>
    </message>
    <message>
        <source>No browser could open %1</source>
        <translation>Kein Browser konnte %1 öffnen</translation>
    </message>
    <message>
        <source>A search is running: wait for it to end.</source>
        <translation>Eine Suche läuft: Bitte warten, bis sie endet.</translation>
    </message>
    <message>
        <source>Not an http or https address: %1</source>
        <translation>Keine http- oder https-Adresse: %1</translation>
    </message>
    <message>
        <source>Searching %1 …</source>
        <translation>Suche in %1 …</translation>
    </message>
    <message>
        <source>1 ad</source>
        <translation>1 Anzeige</translation>
    </message>
    <message>
        <source>%1 ads</source>
        <translation>%1 Anzeigen</translation>
    </message>
    <message>
        <source>%1; double-click an ad to open it in the browser</source>
        <translation>%1; ein Doppelklick auf eine Anzeige öffnet sie im Browser</translation>
    </message>
    <message>
        <source> (if the site&apos;s certificate comes from a CA of your own, start the program with its file: zettelbord-desktop URL CA-FILE)</source>
        <translation> (wenn das Zertifikat der Website von einer eigenen Zertifizierungsstelle stammt, starten Sie das Programm mit deren Datei: zettelbord-desktop URL CA-DATEI)</translation>
    </message>
    <message>
        <source>No browser could open %1 (xdg-open exited with %2)</source>
        <translation>Kein Browser konnte %1 öffnen (xdg-open endete mit %2)</translation>
    </message>
    <message>
        <source>Opened %1 in the browser</source>
        <translation>%1 im Browser geöffnet</translation>
    </message>
    <message>
        <source>the search failed: %1</source>
        <translation>die Suche ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>%1; then the search broke off: %2</source>
        <translation>%1; dann brach die Suche ab: %2</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Zettelbord search</source>
        <translation>Zettelbord-Suche</translation>
    </message>
    <message>
        <source>%1 is no search agent: %2</source>
        <translation>%1 ist kein Suchagent: %2</translation>
    </message>
</context>
</TS>
