<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>BodyInflater</name>
    <message>
        <source>the server compressed the page as &quot;%1&quot;, which was not asked for</source>
        <translation>der Server hat die Seite als „%1“ komprimiert, was nicht erbeten war</translation>
    </message>
    <message>
        <source>cannot start decompressing the page</source>
        <translation>das Entpacken der Seite lässt sich nicht beginnen</translation>
    </message>
    <message>
        <source>cannot go on decompressing the page</source>
        <translation>das Entpacken der Seite lässt sich nicht fortsetzen</translation>
    </message>
    <message>
        <source>the page decompresses to more than %1 bytes</source>
        <translation>die Seite ist entpackt größer als %1 Bytes</translation>
    </message>
    <message>
        <source>the compressed page is corrupt (%1)</source>
        <translation>die komprimierte Seite ist beschädigt (%1)</translation>
    </message>
    <message>
        <source>the compressed page is corrupt</source>
        <translation>die komprimierte Seite ist beschädigt</translation>
    </message>
    <message>
        <source>the compressed page ends before its compressed stream does</source>
        <translation>die komprimierte Seite endet vor ihrem komprimierten Datenstrom</translation>
    </message>
</context>
<context>
    <name>PageFetcher</name>
    <message>
        <source> (no address given)</source>
        <translation> (keine Adresse angegeben)</translation>
    </message>
    <message>
        <source>the server sent only the interim status %1 %2</source>
        <translation>der Server hat nur den Zwischenstatus %1 %2 gesendet</translation>
    </message>
    <message>
        <source>its lengths disagree (Content-Length: %1)</source>
        <translation>ihre Längenangaben widersprechen sich (Content-Length: %1)</translation>
    </message>
    <message>
        <source>%1 bytes were announced and %2 came</source>
        <translation>%1 Bytes waren angekündigt, %2 kamen an</translation>
    </message>
    <message>
        <source>No Qt application object: the host must create its QCoreApplication (or QApplication) before it searches; %1 was not downloaded</source>
        <translation>Kein Qt-Anwendungsobjekt: Das Host-Programm muss sein QCoreApplication (oder QApplication) anlegen, bevor es sucht; %1 wurde nicht heruntergeladen</translation>
    </message>
    <message>
        <source>it came in the transfer coding &quot;%1&quot;, of which only chunked is understood</source>
        <translation>sie kam in der Transfer-Codierung „%1“, verstanden wird nur chunked</translation>
    </message>
    <message>
        <source>Download interrupted: the wait for %1 was ended before the page was complete</source>
        <translation>Download unterbrochen: Das Warten auf %1 wurde beendet, bevor die Seite vollständig war</translation>
    </message>
    <message>
        <source>Not a page: %1 answered %2, not 200 OK</source>
        <translation>Keine Seite: %1 antwortete %2, nicht 200 OK</translation>
    </message>
    <message>
        <source>Unusable page: %1 %2</source>
        <translation>Unbrauchbare Seite: %1 %2</translation>
    </message>
    <message>
        <source>Unusable page: %1 did not arrive whole or as asked: %2</source>
        <translation>Unbrauchbare Seite: %1 kam nicht vollständig oder nicht wie erbeten an: %2</translation>
    </message>
    <message>
        <source>Timed out: no data from %1 for %2 seconds</source>
        <translation>Zeitüberschreitung: %2 Sekunden lang keine Daten von %1</translation>
    </message>
    <message>
        <source>Timed out: %1 did not send the whole page within %2 seconds</source>
        <translation>Zeitüberschreitung: %1 hat die Seite nicht binnen %2 Sekunden vollständig gesendet</translation>
    </message>
    <message>
        <source>Page too large: %1 sends more than %2 MB</source>
        <translation>Seite zu groß: %1 sendet mehr als %2 MB</translation>
    </message>
    <message>
        <source>Timed out: no complete response (status and headers) from %1 within %2 seconds</source>
        <translation>Zeitüberschreitung: keine vollständige Antwort (Status und Header) von %1 binnen %2 Sekunden</translation>
    </message>
</context>
<context>
    <name>PageScanner</name>
    <message>
        <source>holds more than %1 ads, the most a page may have</source>
        <translation>enthält mehr als %1 Anzeigen, die Höchstzahl für eine Seite</translation>
    </message>
    <message>
        <source>would take the search past %1 ads, the most a search may hold</source>
        <translation>brächte die Suche über %1 Anzeigen, die Höchstzahl für eine Suche</translation>
    </message>
    <message>
        <source>would take the search past %1 characters of records, the most a search may hold</source>
        <translation>brächte die Suche über %1 Zeichen an Datensätzen, das Höchstmaß für eine Suche</translation>
    </message>
</context>
<context>
    <name>RecordLimits</name>
    <message>
        <source>holds an ad of more than %1 characters of markup, the most an ad may take</source>
        <translation>enthält eine Anzeige mit mehr als %1 Zeichen Markup, dem Höchstmaß für eine Anzeige</translation>
    </message>
    <message>
        <source>holds an ad whose %1 has more than %2 characters, the most a field may have</source>
        <translation>enthält eine Anzeige, deren Feld %1 mehr als %2 Zeichen hat, das Höchstmaß für ein Feld</translation>
    </message>
</context>
</TS>
