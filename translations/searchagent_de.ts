<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>adfilter</name>
    <message>
        <source>with %1</source>
        <translation>mit %1</translation>
    </message>
    <message>
        <source>without %1</source>
        <translation>ohne %1</translation>
    </message>
    <message>
        <source>%1 to %2 €</source>
        <translation>%1 bis %2 €</translation>
    </message>
    <message>
        <source>from %1 €</source>
        <translation>ab %1 €</translation>
    </message>
    <message>
        <source>up to %1 €</source>
        <translation>bis %1 €</translation>
    </message>
    <message>
        <source>ads without a price too</source>
        <translation>auch Anzeigen ohne Preis</translation>
    </message>
    <message>
        <source>no ads without a price</source>
        <translation>keine Anzeigen ohne Preis</translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>in %1</translation>
    </message>
</context>
<context>
    <name>agentloader</name>
    <message>
        <source>%1: no such file</source>
        <translation>%1: keine solche Datei</translation>
    </message>
    <message>
        <source>%1: built against Qt %2, and this program uses Qt %3: use %4</source>
        <translation>%1: gegen Qt %2 gebaut, dieses Programm verwendet aber Qt %3: %4 verwenden</translation>
    </message>
    <message>
        <source>%1: not a Qt plugin (%2)</source>
        <translation>%1: kein Qt-Plugin (%2)</translation>
    </message>
    <message>
        <source>%1: a plugin for &quot;%2&quot;, not a search agent (&quot;%3&quot;)</source>
        <translation>%1: ein Plugin für „%2“, kein Suchagent („%3“)</translation>
    </message>
    <message>
        <source>%1: cannot create the plugin&apos;s object (%2)</source>
        <translation>%1: das Objekt des Plugins lässt sich nicht anlegen (%2)</translation>
    </message>
    <message>
        <source>%1: the plugin&apos;s object (%2) is not a SearchAgentInterface</source>
        <translation>%1: das Objekt des Plugins (%2) ist kein SearchAgentInterface</translation>
    </message>
</context>
<context>
    <name>agentsearch</name>
    <message>
        <source>--ca-cert: &quot;%1&quot;: no such file</source>
        <translation>--ca-cert: „%1“: keine solche Datei</translation>
    </message>
    <message>
        <source>--ca-cert: &quot;%1&quot;: %2</source>
        <translation>--ca-cert: „%1“: %2</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>nicht lesbar</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>keine Datei</translation>
    </message>
    <message>
        <source>--ca-cert: &quot;%1&quot;: no PEM certificate in it (one begins with &quot;-----BEGIN CERTIFICATE-----&quot;)</source>
        <translation>--ca-cert: „%1“: enthält kein PEM-Zertifikat (eines beginnt mit „-----BEGIN CERTIFICATE-----“)</translation>
    </message>
    <message>
        <source>%1: no agent there, where the one built with %2 belongs; name one with --plugin FILE</source>
        <translation>%1: dort liegt kein Agent, obwohl der mit %2 gebaute dorthin gehört; einen mit --plugin DATEI angeben</translation>
    </message>
    <message>
        <source>searching %1</source>
        <translation>Suche in %1</translation>
    </message>
    <message>
        <source>interrupted by %1; %2</source>
        <translation>durch %1 unterbrochen; %2</translation>
    </message>
    <message>
        <source>stopped by --max-time %1 (seconds); %2</source>
        <translation>durch --max-time %1 (Sekunden) beendet; %2</translation>
    </message>
    <message>
        <source>; if the site&apos;s certificate comes from a CA of your own, trust it with --ca-cert FILE</source>
        <translation>; stammt das Zertifikat der Website von einer eigenen Zertifizierungsstelle, geben Sie deren Zertifikat mit --ca-cert DATEI an</translation>
    </message>
    <message>
        <source>; if the server speaks only https, give the https:// address</source>
        <translation>; spricht der Server nur https, die https://-Adresse angeben</translation>
    </message>
    <message>
        <source>no page came whole, so no record was checked</source>
        <translation>keine Seite kam vollständig an, also wurde kein Datensatz geprüft</translation>
    </message>
    <message>
        <source>no page came whole, so no record was printed</source>
        <translation>keine Seite kam vollständig an, also wurde kein Datensatz ausgegeben</translation>
    </message>
    <message>
        <source>checked the 1 record of the pages that came whole</source>
        <translation>den 1 Datensatz der vollständig angekommenen Seiten geprüft</translation>
    </message>
    <message>
        <source>printed the 1 record of the pages that came whole</source>
        <translation>den 1 Datensatz der vollständig angekommenen Seiten ausgegeben</translation>
    </message>
    <message>
        <source>checked the %1 records of the pages that came whole</source>
        <translation>die %1 Datensätze der vollständig angekommenen Seiten geprüft</translation>
    </message>
    <message>
        <source>printed the %1 records of the pages that came whole</source>
        <translation>die %1 Datensätze der vollständig angekommenen Seiten ausgegeben</translation>
    </message>
    <message>
        <source>the search failed: %1</source>
        <translation>die Suche ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>the search broke off after 1 ad: %1</source>
        <translation>die Suche brach nach 1 Anzeige ab: %1</translation>
    </message>
    <message>
        <source>the search broke off after %1 ads: %2</source>
        <translation>die Suche brach nach %1 Anzeigen ab: %2</translation>
    </message>
    <message>
        <source>saved the 1 page read to %1</source>
        <translation>die 1 gelesene Seite in %1 gespeichert</translation>
    </message>
    <message>
        <source>saved the %1 pages read to %2</source>
        <translation>die %1 gelesenen Seiten in %2 gespeichert</translation>
    </message>
</context>
<context>
    <name>atomfeed</name>
    <message>
        <source>--feed: %1: a folder; give the feed&apos;s file, such as %1/zettelbord.xml</source>
        <translation>--feed: %1: ein Ordner; die Datei des Feeds angeben, etwa %1/zettelbord.xml</translation>
    </message>
    <message>
        <source>--feed: %1: its folder %2 does not exist</source>
        <translation>--feed: %1: Ihr Ordner %2 existiert nicht</translation>
    </message>
    <message>
        <source>--feed: %1: its folder %2 cannot be written to, and the feed is replaced there whole</source>
        <translation>--feed: %1: Ihr Ordner %2 ist nicht beschreibbar, und der Feed wird dort im Ganzen ersetzt</translation>
    </message>
    <message>
        <source>--feed: %1: %2; it is left as it is: give another FILE</source>
        <translation>--feed: %1: %2; sie bleibt, wie sie ist: eine andere DATEI angeben</translation>
    </message>
    <message>
        <source>larger than any feed of %1</source>
        <translation>größer als jeder Feed von %1</translation>
    </message>
    <message>
        <source>not a feed (%1, line %2)</source>
        <translation>kein Feed (%1, Zeile %2)</translation>
    </message>
    <message>
        <source>a feed, but not one of %1</source>
        <translation>ein Feed, aber keiner von %1</translation>
    </message>
    <message>
        <source>New and cheaper ads</source>
        <translation>Neue und günstigere Anzeigen</translation>
    </message>
    <message>
        <source>Cheaper: %1</source>
        <translation>Günstiger: %1</translation>
    </message>
    <message>
        <source>New: %1</source>
        <translation>Neu: %1</translation>
    </message>
    <message>
        <source>Re-posted: %1</source>
        <translation>Erneut eingestellt: %1</translation>
    </message>
</context>
<context>
    <name>atomicfile</name>
    <message>
        <source>%1: cannot write a file beside it: %2</source>
        <translation>%1: Daneben lässt sich keine Datei anlegen: %2</translation>
    </message>
    <message>
        <source>%1: %2: %3; the file is as it was</source>
        <translation>%1: %2: %3; die Datei ist, wie sie war</translation>
    </message>
    <message>
        <source>cannot write</source>
        <translation>nicht schreibbar</translation>
    </message>
    <message>
        <source>cannot set its mode</source>
        <translation>seine Zugriffsrechte lassen sich nicht setzen</translation>
    </message>
    <message>
        <source>cannot write to the disk</source>
        <translation>lässt sich nicht auf den Datenträger schreiben</translation>
    </message>
    <message>
        <source>%1: cannot write: %2; the file is as it was</source>
        <translation>%1: nicht schreibbar: %2; die Datei ist, wie sie war</translation>
    </message>
    <message>
        <source>%1: cannot replace it: %2; the file is as it was</source>
        <translation>%1: nicht ersetzbar: %2; die Datei ist, wie sie war</translation>
    </message>
    <message>
        <source>%1: not a regular file; it is left as it is</source>
        <translation>%1: keine gewöhnliche Datei; sie bleibt, wie sie ist</translation>
    </message>
</context>
<context>
    <name>checkcommand</name>
    <message>
        <source>Suspect drift when a search whose downloads succeeded brings fewer than N records.</source>
        <translation>Eine Abweichung vermuten, wenn eine Suche mit erfolgreichen Downloads weniger als N Datensätze bringt.</translation>
    </message>
    <message>
        <source>the fields&apos; shares of this run were not kept: %1</source>
        <translation>die Anteile der Felder dieses Laufs wurden nicht behalten: %1</translation>
    </message>
    <message>
        <source>Searches as search does, then tells how well each field of the records is
filled in and whether the site&apos;s markup seems to have drifted (exit status 3).
Drift is suspected when a search whose downloads succeeded finds no ad, or fewer
than --min-records; when title, url or id is missing on more than 10 % of the
ads; when no ad has a price; or when a field is on less than half the share of
the ads it was on in the search&apos;s last runs (--history). Ads without a picture
are only reported.</source>
        <translation>Sucht wie search und sagt dann, wie gut jedes Feld der Datensätze gefüllt ist
und ob sich das Markup der Website geändert zu haben scheint (Rückgabewert 3).
Vermutet wird eine Abweichung, wenn eine Suche mit erfolgreichen Downloads keine
Anzeige findet oder weniger als --min-records; wenn Titel, url oder id bei mehr
als 10 % der Anzeigen fehlen; wenn keine Anzeige einen Preis hat; oder wenn ein
Feld bei weniger als der Hälfte des Anteils der Anzeigen gefüllt ist, den es in
den letzten Läufen der Suche hatte (--history). Anzeigen ohne Bild werden nur
gemeldet.</translation>
    </message>
    <message>
        <source>Keep each field&apos;s share of the ads of this search&apos;s last %1 runs in FILE (default %2), to compare each run with.</source>
        <translation>Den Anteil der Anzeigen, bei denen jedes Feld gefüllt ist, für die letzten %1 Läufe dieser Suche in DATEI behalten (Vorgabe %2), um jeden Lauf damit zu vergleichen.</translation>
    </message>
    <message>
        <source>Neither compare with earlier runs nor keep this one.</source>
        <translation>Weder mit früheren Läufen vergleichen noch diesen behalten.</translation>
    </message>
    <message>
        <source>--history and --no-history: give one of them</source>
        <translation>--history und --no-history: nur eine davon angeben</translation>
    </message>
    <message>
        <source>--history: no file named</source>
        <translation>--history: keine Datei angegeben</translation>
    </message>
</context>
<context>
    <name>commandline</name>
    <message>
        <source>Usage: </source>
        <translation>Aufruf: </translation>
    </message>
    <message>
        <source>usage: %1</source>
        <translation>Aufruf: %1</translation>
    </message>
    <message>
        <source>[filter options]</source>
        <translation>[Filteroptionen]</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[Optionen]</translation>
    </message>
    <message>
        <source>%1; try &apos;%2 %3 --help&apos;</source>
        <translation>%1; siehe „%2 %3 --help“</translation>
    </message>
</context>
<context>
    <name>commandtable</name>
    <message>
        <source>Loads an Inseratix search-agent plugin as the host does and talks to it.

Commands (&quot;%1 help COMMAND&quot; or &quot;%1 COMMAND --help&quot; tells one&apos;s options):
</source>
        <translation>Lädt ein Suchagenten-Plugin von Inseratix, wie das Host-Programm es tut, und
ruft es auf.

Befehle („%1 help BEFEHL“ oder „%1 BEFEHL --help“ nennt seine Optionen):
</translation>
    </message>
    <message>
        <source>
PLUGIN (or --plugin FILE) is the agent&apos;s library file. Without one, the agent
built with this program is used:
  %1

Each record: id (the digits at the end of the ad&apos;s address), title,
description, url (the ad&apos;s address as the page writes it, often site-relative),
startTime and endTime (the agent&apos;s: the time of the search minus one day and
plus 30 days, not the ad&apos;s own dates), imageUrl, location (postal code and
place), price (whole euros, 0 when none could be read), kind (a number the host
gives meaning to; always 1 from this agent) and address (url resolved against
URL, as a browser resolves the link: an address to open; empty unless http or
https). The table shows the address. In the table and in every message, the
control characters of the network&apos;s texts are shown as escapes (\e, \x9b,
\u202e); CSV cells that a spreadsheet would read as formulas get a &apos; in front.

Ctrl-C (SIGINT) or SIGTERM ends the search: the ads of the pages that came whole
are printed, then the program exits; a second signal ends it at once.

Exit status: 0 on success (check: healthy); 1 when a download of the search
failed or --max-time passed (the ads read before are still printed), or when the
results could not be written; 2 when the arguments are wrong or PLUGIN is not a
search agent, or the watch state is not usable; 3 (check) when drift is
suspected; 4 (watch) when another searchagent held the state for 60 seconds;
130 after SIGINT, 143 after SIGTERM.

Environment: http_proxy, https_proxy and no_proxy choose a proxy;
QT_LOGGING_RULES (&quot;*.info=false&quot;) filters Qt&apos;s and the agent&apos;s log lines;
XDG_STATE_HOME holds watch&apos;s state; SEARCHAGENT_WATCH_WAIT sets how many seconds
watch waits for another run to finish with the state (default 60).
LC_ALL, LC_MESSAGES and LANG choose the language: German for de, else English.
See %2(1).</source>
        <translation>
PLUGIN (oder --plugin DATEI) ist die Bibliotheksdatei des Agenten. Ohne sie wird
der mit diesem Programm gebaute Agent verwendet:
  %1

Jeder Datensatz: id (die Ziffern am Ende der Adresse der Anzeige), title,
description, url (die Adresse der Anzeige, wie die Seite sie schreibt, oft
relativ zur Website), startTime und endTime (die des Agenten: die Zeit der Suche
minus einen Tag und plus 30 Tage, nicht die Daten der Anzeige), imageUrl,
location (Postleitzahl und Ort), price (ganze Euro, 0, wenn keiner lesbar war),
kind (eine Zahl, der das Host-Programm Bedeutung gibt; bei diesem Agenten immer
1) und address (url aufgelöst gegen URL, wie ein Browser den Link auflöst: eine
Adresse zum Öffnen; leer, außer bei http oder https). Die Tabelle zeigt die
Adresse. In der Tabelle und in jeder Meldung werden die Steuerzeichen der Texte
aus dem Netz als Escapes gezeigt (\e, \x9b, \u202e); CSV-Zellen, die eine
Tabellenkalkulation als Formel läse, bekommen ein &apos; vorangestellt.

Strg+C (SIGINT) oder SIGTERM beendet die Suche: Die Anzeigen der vollständig
angekommenen Seiten werden ausgegeben, dann endet das Programm; ein zweites
Signal beendet es sofort.

Rückgabewert: 0 bei Erfolg (check: in Ordnung); 1, wenn ein Download der Suche
fehlschlug oder --max-time ablief (die zuvor gelesenen Anzeigen werden trotzdem
ausgegeben) oder die Ergebnisse sich nicht schreiben ließen; 2, wenn die
Argumente falsch sind, PLUGIN kein Suchagent ist oder der Zustand von watch
unbrauchbar ist; 3 (check), wenn eine Abweichung vermutet wird; 4 (watch), wenn
ein anderer searchagent den Zustand 60 Sekunden lang belegt hielt; 130 nach
SIGINT, 143 nach SIGTERM.

Umgebung: http_proxy, https_proxy und no_proxy wählen einen Proxy;
QT_LOGGING_RULES („*.info=false“) filtert die Protokollzeilen von Qt und dem
Agenten; XDG_STATE_HOME enthält den Zustand von watch; SEARCHAGENT_WATCH_WAIT
legt fest, wie viele Sekunden watch wartet, bis ein anderer Lauf mit dem Zustand
fertig ist (Vorgabe 60). LC_ALL, LC_MESSAGES und LANG wählen die Sprache:
Deutsch für de, sonst Englisch.
Siehe %2(1).</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>Zeigt die Versionsinformationen an.</translation>
    </message>
    <message>
        <source>Usage: %1 COMMAND [options]</source>
        <translation>Aufruf: %1 BEFEHL [Optionen]</translation>
    </message>
    <message>
        <source>Print the plugin&apos;s metadata, then the agent&apos;s identity values.</source>
        <translation>Die Metadaten des Plugins ausgeben, dann die Kennwerte des Agenten.</translation>
    </message>
    <message>
        <source>Search from the results page at URL and print the ads found.</source>
        <translation>Ab der Ergebnisseite unter URL suchen und die gefundenen Anzeigen ausgeben.</translation>
    </message>
    <message>
        <source>Search, then tell whether the site&apos;s markup seems to have drifted.</source>
        <translation>Suchen, dann sagen, ob sich das Markup der Website geändert zu haben scheint.</translation>
    </message>
    <message>
        <source>Print only the ads that are new since the last run, or cheaper.</source>
        <translation>Nur die Anzeigen ausgeben, die seit dem letzten Lauf neu oder günstiger sind.</translation>
    </message>
    <message>
        <source>no command &quot;%1&quot; to help with; the commands are %2</source>
        <translation>„%1“ ist kein Befehl, zu dem es Hilfe gibt; die Befehle sind %2</translation>
    </message>
    <message>
        <source>no command given; try --help</source>
        <translation>kein Befehl angegeben; siehe --help</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;; try --help</source>
        <translation>unbekannter Befehl „%1“; siehe --help</translation>
    </message>
    <message>
        <source>command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;; did you mean &apos;%2&apos;? (try --help)</source>
        <translation>unbekannter Befehl „%1“; meinten Sie „%2“? (siehe --help)</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;; try &apos;%2 --help&apos;</source>
        <translation>unbekannte Option „%1“; siehe „%2 --help“</translation>
    </message>
</context>
<context>
    <name>coveragehistory</name>
    <message>
        <source>--history: %1: larger than %2 MB, so no history of check&apos;s; it is left as it is: remove it, or give --history FILE</source>
        <translation>--history: %1: größer als %2 MB, also keine Liste von check; sie bleibt, wie sie ist: löschen Sie sie, oder geben Sie --history DATEI an</translation>
    </message>
    <message>
        <source>--history: %1: %2</source>
        <translation>--history: %1: %2</translation>
    </message>
    <message>
        <source>--history: %1: not a history of check&apos;s; it is left as it is: remove it, or give --history FILE</source>
        <translation>--history: %1: keine Liste früherer Läufe von check; sie bleibt, wie sie ist: löschen Sie sie, oder geben Sie --history DATEI an</translation>
    </message>
</context>
<context>
    <name>desktopnotice</name>
    <message>
        <source>no session bus to show a notice on (%1); a desktop session has one, and so has the systemd user service, but cron has none</source>
        <translation>kein Session-Bus, auf dem sich eine Benachrichtigung zeigen ließe (%1); eine Desktop-Sitzung hat einen, der systemd-Benutzerdienst auch, cron aber nicht</translation>
    </message>
    <message>
        <source>no notification service on the session bus (%1: %2); start the desktop&apos;s, or one such as dunst</source>
        <translation>kein Benachrichtigungsdienst auf dem Session-Bus (%1: %2); den des Desktops starten oder einen wie dunst</translation>
    </message>
    <message>
        <source>the notification service did not take the notice (%1: %2)</source>
        <translation>der Benachrichtigungsdienst hat die Benachrichtigung nicht angenommen (%1: %2)</translation>
    </message>
    <message>
        <source>and %1 more: &apos;%2 watch news&apos; lists them</source>
        <translation>und %1 weitere: „%2 watch news“ zeigt sie</translation>
    </message>
    <message>
        <source>the notification service did not answer within %1 seconds</source>
        <translation>der Benachrichtigungsdienst hat nicht binnen %1 Sekunden geantwortet</translation>
    </message>
    <message>
        <source>%1 (re-posted)</source>
        <translation>%1 (erneut eingestellt)</translation>
    </message>
</context>
<context>
    <name>failureparts</name>
    <message>
        <source>no ad on the page, in no run yet</source>
        <translation>keine Anzeige auf der Seite, bisher in keinem Lauf</translation>
    </message>
    <message>
        <source>no ad on the page, where the last whole run met %1</source>
        <translation>keine Anzeige auf der Seite, obwohl der letzte vollständige Lauf %1 fand</translation>
    </message>
    <message>
        <source>the server answered with status %1 (in the agent&apos;s words, in %2: %3)</source>
        <translation>der Server antwortete mit dem Status %1 (in den Worten des Agenten, auf %2: %3)</translation>
    </message>
    <message>
        <source>in the agent&apos;s words, in %1: %2</source>
        <translation>in den Worten des Agenten, auf %1: %2</translation>
    </message>
</context>
<context>
    <name>fieldcoverage</name>
    <message>
        <source>not visible to a host: the agent returns only the records</source>
        <translation>unbekannt (der Agent liefert nur die Datensätze)</translation>
    </message>
    <message>
        <source>digits only</source>
        <translation>nur Ziffern</translation>
    </message>
    <message>
        <source>not empty</source>
        <translation>nicht leer</translation>
    </message>
    <message>
        <source>an address (site-relative allowed)</source>
        <translation>eine Adresse (relativ zur Website erlaubt)</translation>
    </message>
    <message>
        <source>a valid time</source>
        <translation>eine gültige Zeit</translation>
    </message>
    <message>
        <source>an absolute address</source>
        <translation>eine absolute Adresse</translation>
    </message>
    <message>
        <source>above 0</source>
        <translation>über 0</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>Download fehlgeschlagen</translation>
    </message>
    <message>
        <source>drift suspected</source>
        <translation>Abweichung vermutet</translation>
    </message>
    <message>
        <source>healthy</source>
        <translation>in Ordnung</translation>
    </message>
    <message>
        <source>%1 records, fewer than --min-records %2</source>
        <translation>%1 Datensätze, weniger als --min-records %2</translation>
    </message>
    <message>
        <source>no ads on a page that loaded</source>
        <translation>keine Anzeigen auf einer Seite, die geladen wurde</translation>
    </message>
    <message>
        <source>%1 empty on %2 of %3 ads</source>
        <translation>%1 leer bei %2 von %3 Anzeigen</translation>
    </message>
    <message>
        <source>%1 not %2 on %3 of %4 ads</source>
        <translation>%1 bei %3 von %4 Anzeigen nicht „%2“</translation>
    </message>
    <message>
        <source>no record has a price</source>
        <translation>kein Datensatz hat einen Preis</translation>
    </message>
    <message>
        <source>no record has a picture (many ads have none; not a verdict)</source>
        <translation>kein Datensatz hat ein Bild (viele Anzeigen haben keins; kein Befund)</translation>
    </message>
    <message>
        <source>Records: %1
Pages:   %2
</source>
        <translation>Datensätze: %1
Seiten:     %2
</translation>
    </message>
    <message>
        <source>Failure: %1
</source>
        <translation>Fehler:     %1
</translation>
    </message>
    <message>
        <source>field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>filled</source>
        <translation>gefüllt</translation>
    </message>
    <message>
        <source>share</source>
        <translation>Anteil</translation>
    </message>
    <message>
        <source>filled in means</source>
        <translation>gilt als gefüllt, wenn</translation>
    </message>
    <message>
        <source>
Verdict: %1
</source>
        <translation>
Ergebnis: %1
</translation>
    </message>
    <message>
        <source>Note: %1
</source>
        <translation>Hinweis: %1
</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1&#xa0;%</translation>
    </message>
    <message>
        <source>%1: %2 % of ads, was %3 %</source>
        <translation>%1: %2 % der Anzeigen, vorher %3 %</translation>
    </message>
</context>
<context>
    <name>filteroptions</name>
    <message>
        <source>--%1: give a word of 1 to %2 characters, not &quot;%3&quot;</source>
        <translation>--%1: Ein Wort aus 1 bis %2 Zeichen angeben, nicht „%3“</translation>
    </message>
    <message>
        <source>--%1: a control character in &quot;%2&quot;</source>
        <translation>--%1: ein Steuerzeichen in „%2“</translation>
    </message>
    <message>
        <source>Show only ads of at least EUR whole euros.</source>
        <translation>Nur Anzeigen ab EUR Euro zeigen.</translation>
    </message>
    <message>
        <source>Show only ads of at most EUR whole euros.</source>
        <translation>Nur Anzeigen bis EUR Euro zeigen.</translation>
    </message>
    <message>
        <source>Under --min-price or --max-price, an ad without a price (VB, to give away) is shown (keep, the default: it may be cheap) or not (drop).</source>
        <translation>Unter --min-price oder --max-price wird eine Anzeige ohne Preis (VB, zu verschenken) gezeigt (keep, die Vorgabe, denn sie kann günstig sein) oder nicht (drop).</translation>
    </message>
    <message>
        <source>--%1: must be keep or drop, not &quot;%2&quot;</source>
        <translation>--%1: muss keep oder drop sein, nicht „%2“</translation>
    </message>
    <message>
        <source>no filter &quot;%1&quot;; the filters are %2</source>
        <translation>kein Filter „%1“; die Filter sind %2</translation>
    </message>
    <message>
        <source>--min-price %1 is above --max-price %2: no ad could be shown</source>
        <translation>--min-price %1 liegt über --max-price %2: keine Anzeige könnte gezeigt werden</translation>
    </message>
    <message>
        <source>Show only ads whose title, description or place holds WORD (any case, ß as ss, also inside a longer word); repeatable, each must be there.</source>
        <translation>Nur Anzeigen zeigen, deren Titel, Beschreibung oder Ort WORT enthält (gleich in welcher Schreibung, ß wie ss, auch in einem längeren Wort); wiederholbar, jedes muss vorkommen.</translation>
    </message>
    <message>
        <source>Show no ad whose title, description or place holds WORD; repeatable.</source>
        <translation>Keine Anzeige zeigen, deren Titel, Beschreibung oder Ort WORT enthält; wiederholbar.</translation>
    </message>
    <message>
        <source>Show only ads from TEXT: a postcode or its start (10, 104), or the name of a place (Berlin finds 13347 Berlin-Wedding).</source>
        <translation>Nur Anzeigen aus TEXT zeigen: einer Postleitzahl oder ihrem Anfang (10, 104) oder dem Namen eines Orts (Berlin findet 13347 Berlin-Wedding).</translation>
    </message>
</context>
<context>
    <name>infocommand</name>
    <message>
        <source>none</source>
        <translation>keiner</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Datei:</translation>
    </message>
    <message>
        <source>IID:</source>
        <translation>IID:</translation>
    </message>
    <message>
        <source>Class name:</source>
        <translation>Klassenname:</translation>
    </message>
    <message>
        <source>Keys:</source>
        <translation>Schlüssel:</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Identifier:</source>
        <translation>Kennung:</translation>
    </message>
    <message>
        <source>Short name:</source>
        <translation>Kurzname:</translation>
    </message>
    <message>
        <source>Colour:</source>
        <translation>Farbe:</translation>
    </message>
    <message>
        <source>%1 (red %2, green %3, blue %4, alpha %5)</source>
        <translation>%1 (Rot %2, Grün %3, Blau %4, Alpha %5)</translation>
    </message>
    <message>
        <source>Auxiliary text:</source>
        <translation>Zusatztext:</translation>
    </message>
    <message>
        <source>Auxiliary flag:</source>
        <translation>Zusatzmerkmal:</translation>
    </message>
    <message>
        <source>Last error:</source>
        <translation>Letzter Fehler:</translation>
    </message>
    <message>
        <source>Prints the plugin&apos;s metadata (read without creating its object), then the
agent&apos;s identity values.</source>
        <translation>Gibt die Metadaten des Plugins aus (gelesen, ohne sein Objekt anzulegen), dann
die Kennwerte des Agenten.</translation>
    </message>
    <message>
        <source>true</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>false</source>
        <translation>nein</translation>
    </message>
</context>
<context>
    <name>interruption</name>
    <message>
        <source>cannot watch for interrupts: %1</source>
        <translation>Unterbrechungen lassen sich nicht überwachen: %1</translation>
    </message>
</context>
<context>
    <name>language</name>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
</context>
<context>
    <name>output</name>
    <message>
        <source>cannot write the results to standard output: %1</source>
        <translation>die Ergebnisse lassen sich nicht auf die Standardausgabe schreiben: %1</translation>
    </message>
</context>
<context>
    <name>pagecapture</name>
    <message>
        <source>--save-pages: %1: its folder %2 does not exist</source>
        <translation>--save-pages: %1: ihren Ordner %2 gibt es nicht</translation>
    </message>
    <message>
        <source>--save-pages: this agent keeps no pages (it has no keepsPages and keptPages properties)</source>
        <translation>--save-pages: dieser Agent behält keine Seiten (er hat die Eigenschaften keepsPages und keptPages nicht)</translation>
    </message>
    <message>
        <source>--save-pages: %1: %2</source>
        <translation>--save-pages: %1: %2</translation>
    </message>
</context>
<context>
    <name>quiethours</name>
    <message>
        <source>%1: give the quiet hours as HH:MM-HH:MM in local time (22:00-07:00), not &quot;%2&quot;</source>
        <translation>%1: die stillen Stunden als HH:MM-HH:MM in Ortszeit angeben (22:00-07:00), nicht „%2“</translation>
    </message>
    <message>
        <source>%1: the quiet hours start and end at %2; give an end other than the start</source>
        <translation>%1: die stillen Stunden beginnen und enden um %2; ein Ende angeben, das nicht der Anfang ist</translation>
    </message>
</context>
<context>
    <name>recordformat</name>
    <message>
        <source>new</source>
        <translation>neu</translation>
    </message>
    <message>
        <source>cheaper</source>
        <translation>günstiger</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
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
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message numerus="yes">
        <source>%n new</source>
        <translation>
            <numerusform>%n neu</numerusform>
            <numerusform>%n neu</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cheaper</source>
        <translation>
            <numerusform>%n günstiger</numerusform>
            <numerusform>%n günstiger</numerusform>
        </translation>
    </message>
    <message>
        <source>Was</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>re-posted</source>
        <translation>erneut eingestellt</translation>
    </message>
    <message numerus="yes">
        <source>%n re-posted</source>
        <translation>
            <numerusform>%n erneut eingestellt</numerusform>
            <numerusform>%n erneut eingestellt</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>retries</name>
    <message>
        <source>%1: trying again in %2 seconds (%3 of %4): %5</source>
        <translation>%1: neuer Versuch in %2 Sekunden (%3 von %4): %5</translation>
    </message>
</context>
<context>
    <name>savedsearchcommands</name>
    <message>
        <source>The file of saved searches (default: %1).</source>
        <translation>Die Datei der gespeicherten Suchen (Vorgabe: %1).</translation>
    </message>
    <message>
        <source>Saves the search from the results page at URL, with its name, pages and filter, for
&quot;%1 watch&quot; to run. Its first run remembers the ads it meets; later runs
report what is new, or cheaper.</source>
        <translation>Speichert die Suche ab der Ergebnisseite unter URL, mit Namen, Seitenzahl und Filter,
damit „%1 watch“ sie ausführt. Ihr erster Lauf merkt sich die gefundenen
Anzeigen; spätere Läufe melden, was neu oder günstiger ist.</translation>
    </message>
    <message>
        <source>Call the search NAME in notices, lists and watch remove.</source>
        <translation>Die Suche in Benachrichtigungen, Listen und bei watch remove NAME nennen.</translation>
    </message>
    <message>
        <source>saved &quot;%1&quot; in %2; the next &apos;%3 watch&apos; remembers its ads, and later runs report what is new</source>
        <translation>„%1“ in %2 gespeichert; das nächste „%3 watch“ merkt sich ihre Anzeigen, spätere Läufe melden, was neu ist</translation>
    </message>
    <message>
        <source>Removes the saved search of that name or address, and forgets the ads it met
(those that other searches met too stay theirs).</source>
        <translation>Entfernt die gespeicherte Suche dieses Namens oder dieser Adresse und vergisst die
Anzeigen, die sie fand (Anzeigen, die auch andere Suchen fanden, behalten diese).</translation>
    </message>
    <message>
        <source>The state that forgets its ads (default: the one watch uses).</source>
        <translation>Der Zustand, der ihre Anzeigen vergisst (Vorgabe: der von watch).</translation>
    </message>
    <message>
        <source>%1: no saved search is called or found at &quot;%2&quot;; &apos;%3 watch list&apos; shows them</source>
        <translation>%1: es gibt keine gespeicherte Suche mit dem Namen oder der Adresse „%2“; „%3 watch list“ zeigt sie</translation>
    </message>
    <message>
        <source>removed &quot;%1&quot; from %2, but its ads stay in %3 until --forget-after lets them go: %4</source>
        <translation>„%1“ aus %2 entfernt, aber ihre Anzeigen bleiben in %3, bis --forget-after sie gehen lässt: %4</translation>
    </message>
    <message>
        <source>removed &quot;%1&quot; from %2</source>
        <translation>„%1“ aus %2 entfernt</translation>
    </message>
    <message>
        <source>Lists the saved searches: name, pages, filter and address.</source>
        <translation>Listet die gespeicherten Suchen auf: Name, Seiten, Filter und Adresse.</translation>
    </message>
    <message>
        <source>no saved search in %1; add one with &apos;%2 watch add URL --name NAME&apos;</source>
        <translation>keine gespeicherte Suche in %1; eine mit „%2 watch add URL --name NAME“ speichern</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(ohne Namen)</translation>
    </message>
    <message>
        <source>  address: %1
</source>
        <translation>  Adresse: %1
</translation>
    </message>
    <message>
        <source>  pages:   %1
</source>
        <translation>  Seiten:  %1
</translation>
    </message>
    <message>
        <source>  filter:  %1
</source>
        <translation>  Filter:  %1
</translation>
    </message>
    <message>
        <source>Changes the saved search of that name or address in place: each option given
takes the place of what it had (--keyword and --exclude: of all its words), the
rest stays. What the state remembers of it stays too: the next run reports what
is new under the new filter, and ads the old one held back that now pass.</source>
        <translation>Ändert die gespeicherte Suche dieses Namens oder dieser Adresse an Ort und Stelle:
Jede angegebene Option tritt an die Stelle dessen, was sie hatte (--keyword und
--exclude an die Stelle all ihrer Wörter), der Rest bleibt. Was der Zustand sich
von ihr gemerkt hat, bleibt auch: Der nächste Lauf meldet, was unter dem neuen
Filter neu ist, und die Anzeigen, die der alte zurückhielt und die nun durchkommen.</translation>
    </message>
    <message>
        <source>Drop the search&apos;s filter; the filter options given, if any, make its new one.</source>
        <translation>Den Filter der Suche verwerfen; die angegebenen Filteroptionen, wenn es welche gibt, bilden ihren neuen.</translation>
    </message>
    <message>
        <source>Call the search NAME from now on.</source>
        <translation>Die Suche von nun an NAME nennen.</translation>
    </message>
    <message>
        <source>no filter</source>
        <translation>kein Filter</translation>
    </message>
    <message>
        <source>changed &quot;%1&quot; in %2: %3 pages, %4; what it met before stays remembered</source>
        <translation>„%1“ in %2 geändert: %3 Seiten, %4; was sie bisher fand, bleibt gemerkt</translation>
    </message>
    <message>
        <source>Hold the search&apos;s news for --then and --notify from HH:MM to HH:MM local time (22:00-07:00); the first run after hands them on.</source>
        <translation>Die Neuigkeiten der Suche für --then und --notify von HH:MM bis HH:MM Ortszeit zurückhalten (22:00-07:00); der erste Lauf danach gibt sie weiter.</translation>
    </message>
    <message>
        <source>Hold the search&apos;s news for --then and --notify from HH:MM to HH:MM local time from now on; none: at no time of its own.</source>
        <translation>Die Neuigkeiten der Suche für --then und --notify von nun an von HH:MM bis HH:MM Ortszeit zurückhalten; none: zu keiner eigenen Zeit.</translation>
    </message>
    <message>
        <source>  quiet:   %1
</source>
        <translation>  still:   %1
</translation>
    </message>
</context>
<context>
    <name>searchcommand</name>
    <message>
        <source>1 ad
</source>
        <translation>1 Anzeige
</translation>
    </message>
    <message>
        <source>%1 ads
</source>
        <translation>%1 Anzeigen
</translation>
    </message>
    <message>
        <source>no ad found on the page: is it a search-results page? `%1 check` tells whether the markup changed</source>
        <translation>keine Anzeige auf der Seite gefunden: ist es eine Seite mit Suchergebnissen? `%1 check` sagt, ob sich das Markup geändert hat</translation>
    </message>
    <message>
        <source>Searches from the results page at URL and prints the ads found, following the
site&apos;s next-page link for up to --pages pages.</source>
        <translation>Sucht ab der Ergebnisseite unter URL und gibt die gefundenen Anzeigen aus; folgt
dabei dem Link der Website zur nächsten Seite, über bis zu --pages Seiten.</translation>
    </message>
</context>
<context>
    <name>searchesfile</name>
    <message>
        <source>a quote (&quot;) that does not end</source>
        <translation>ein Anführungszeichen (&quot;), das nicht endet</translation>
    </message>
    <message>
        <source>--name: give 1 to %1 characters, without control characters or blanks at the ends, not &quot;%2&quot;</source>
        <translation>--name: 1 bis %1 Zeichen angeben, ohne Steuerzeichen und ohne Leerraum an den Enden, nicht „%2“</translation>
    </message>
    <message>
        <source>--name: &quot;%1&quot; is an address; give the search a name of words</source>
        <translation>--name: „%1“ ist eine Adresse; der Suche einen Namen aus Wörtern geben</translation>
    </message>
    <message>
        <source>%1: cannot read the searches: %2</source>
        <translation>%1: Die Suchen sind nicht lesbar: %2</translation>
    </message>
    <message>
        <source>a line of more than %1 bytes, longer than any search; is it a file of searches?</source>
        <translation>eine Zeile von mehr als %1 Bytes, länger als jede Suche; ist das eine Datei mit Suchen?</translation>
    </message>
    <message>
        <source>a NUL byte in the line; is it a file of searches?</source>
        <translation>ein NUL-Byte in der Zeile; ist das eine Datei mit Suchen?</translation>
    </message>
    <message>
        <source>the name &quot;%1&quot; is taken by line %2</source>
        <translation>der Name „%1“ ist schon von Zeile %2 vergeben</translation>
    </message>
    <message>
        <source> as &quot;%1&quot;</source>
        <translation> als „%1“</translation>
    </message>
    <message>
        <source>%1:%2: the name &quot;%3&quot; is taken; give another with --name</source>
        <translation>%1:%2: der Name „%3“ ist vergeben; mit --name einen anderen angeben</translation>
    </message>
    <message>
        <source># The searches that &quot;%1 watch&quot; runs, a line each (man %1 tells the words):</source>
        <translation># Die Suchen, die „%1 watch“ ausführt, eine je Zeile (man %1 erklärt die Wörter):</translation>
    </message>
    <message>
        <source># &quot;%1 watch add&quot;, &quot;watch remove&quot; and &quot;watch list&quot; change and show it; so may you.</source>
        <translation># „%1 watch add“, „watch remove“ und „watch list“ ändern und zeigen sie; Sie dürfen es auch.</translation>
    </message>
    <message>
        <source>%1: cannot make the folder %2</source>
        <translation>%1: Der Ordner %2 lässt sich nicht anlegen</translation>
    </message>
    <message>
        <source>--searches: %1: no such file</source>
        <translation>--searches: %1: Datei nicht gefunden</translation>
    </message>
    <message>
        <source>%1: the search&apos;s line would be longer than %2 bytes; give a shorter address</source>
        <translation>%1: Die Zeile der Suche wäre länger als %2 Bytes; eine kürzere Adresse angeben</translation>
    </message>
    <message>
        <source>no place for the saved searches: neither XDG_CONFIG_HOME nor HOME is set; give --searches FILE</source>
        <translation>kein Ort für die gespeicherten Suchen: Weder XDG_CONFIG_HOME noch HOME ist gesetzt; --searches DATEI angeben</translation>
    </message>
    <message>
        <source>line %1 repeats the address of line %2%3; only line %2 is watched: remove one of them, or change its address</source>
        <translation>Zeile %1 wiederholt die Adresse von Zeile %2%3; nur Zeile %2 wird beobachtet: eine von beiden entfernen oder ihre Adresse ändern</translation>
    </message>
    <message>
        <source>%1:%2: that address is watched already%3; change it with &apos;%4 watch edit %5&apos;</source>
        <translation>%1:%2: diese Adresse wird bereits%3 beobachtet; mit „%4 watch edit %5“ ändern</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no word of a search; give name=NAME, pages=N, quiet=HH:MM-HH:MM or a filter (%2)</source>
        <translation>„%1“ gehört zu keiner Suche; name=NAME, pages=N, quiet=HH:MM-HH:MM oder einen Filter (%2) angeben</translation>
    </message>
    <message>
        <source>#   ADDRESS [name=NAME] [pages=N] [quiet=HH:MM-HH:MM] [keyword=WORD]... [exclude=WORD]... [place=TEXT] [min-price=EUR] [max-price=EUR] [unpriced=drop]</source>
        <translation>#   ADRESSE [name=NAME] [pages=N] [quiet=HH:MM-HH:MM] [keyword=WORT]... [exclude=WORT]... [place=TEXT] [min-price=EUR] [max-price=EUR] [unpriced=drop]</translation>
    </message>
</context>
<context>
    <name>searcheslock</name>
    <message>
        <source>%1: cannot make the folder %2</source>
        <translation>%1: der Ordner %2 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>%1: cannot make its lock %2 beside it: %3</source>
        <translation>%1: ihre Sperre %2 daneben kann nicht angelegt werden: %3</translation>
    </message>
    <message>
        <source>%1: cannot lock %2: %3</source>
        <translation>%1: %2 kann nicht gesperrt werden: %3</translation>
    </message>
    <message>
        <source>%1: another %2 is changing it, and did not finish within %3 seconds; try again (SEARCHAGENT_WATCH_WAIT sets how long to wait)</source>
        <translation>%1: ein anderes %2 ändert sie und wurde in %3 Sekunden nicht fertig; noch einmal versuchen (SEARCHAGENT_WATCH_WAIT legt fest, wie lange gewartet wird)</translation>
    </message>
</context>
<context>
    <name>searchreports</name>
    <message>
        <source>%1 (was %2)</source>
        <translation>%1 (vorher %2)</translation>
    </message>
    <message>
        <source>cheaper</source>
        <translation>günstiger</translation>
    </message>
    <message>
        <source>new</source>
        <translation>neu</translation>
    </message>
    <message>
        <source>%1 · %2 more searches: %3</source>
        <translation>%1 · %2 weitere Suchen: %3</translation>
    </message>
    <message>
        <source>re-posted</source>
        <translation>erneut eingestellt</translation>
    </message>
    <message>
        <source>%1 (was %2; %3 on %4)</source>
        <translation>%1 (vorher %2; %3 am %4)</translation>
    </message>
    <message>
        <source>d MMM</source>
        <translation>dd.MM.</translation>
    </message>
</context>
<context>
    <name>sharedoptions</name>
    <message>
        <source>Use the agent in FILE instead of the one built with this program.</source>
        <translation>Den Agenten in DATEI verwenden statt des mit diesem Programm gebauten.</translation>
    </message>
    <message>
        <source>Also trust the certificates in FILE (PEM); repeatable.</source>
        <translation>Auch den Zertifikaten in DATEI (PEM) vertrauen; wiederholbar.</translation>
    </message>
    <message>
        <source>End the search (watch: the run) after SECONDS; the ads of the pages that came whole are printed, and the exit status is 1.</source>
        <translation>Die Suche (watch: den Lauf) nach SEKUNDEN beenden; die Anzeigen der vollständig angekommenen Seiten werden ausgegeben, der Rückgabewert ist 1.</translation>
    </message>
    <message>
        <source>Nothing on stderr when all goes well: no log line, no progress line. Failures are still said.</source>
        <translation>Nichts auf stderr, wenn alles gut geht: keine Protokollzeile, keine Fortschrittszeile. Fehler werden weiterhin gemeldet.</translation>
    </message>
    <message>
        <source>Read at most N result pages (default 1).</source>
        <translation>Höchstens N Ergebnisseiten lesen (Vorgabe 1).</translation>
    </message>
    <message>
        <source>Print title, description and location as the agent gives them, character references (&amp;amp;) and all.</source>
        <translation>Titel, Beschreibung und Ort so ausgeben, wie der Agent sie liefert, samt Zeichenreferenzen (&amp;amp;).</translation>
    </message>
    <message>
        <source>No links in the table on a terminal; each ad&apos;s address stands on a line of its own when the Address column does not fit (as with TERM=dumb or linux).</source>
        <translation>Keine Links in der Tabelle auf einem Terminal; passt die Spalte Adresse nicht, steht die Adresse jeder Anzeige in einer eigenen Zeile (wie bei TERM=dumb oder linux).</translation>
    </message>
    <message>
        <source>Print a table (default), json, jsonl (an object a line) or csv.</source>
        <translation>Als Tabelle (Vorgabe), json, jsonl (ein Objekt je Zeile) oder csv ausgeben.</translation>
    </message>
    <message>
        <source>Print a table (default) or json.</source>
        <translation>Als Tabelle (Vorgabe) oder json ausgeben.</translation>
    </message>
    <message>
        <source>the agent is named twice, as PLUGIN and with --plugin; %1</source>
        <translation>der Agent ist doppelt angegeben, als PLUGIN und mit --plugin; %1</translation>
    </message>
    <message>
        <source>--format: must be %1 for %2, not %3</source>
        <translation>--format: %2 kennt %1, nicht %3</translation>
    </message>
    <message>
        <source>Run a search again, up to N times (default %1), when it failed in a way that may pass: a connection error, a timeout, 429, 502, 503 or 504. Waits as the site asks (Retry-After) or 1, 2, 4 ... seconds; never past --max-time.</source>
        <translation>Eine Suche bis zu N-mal erneut ausführen (Vorgabe %1), bei einem Fehler, der vorübergehend sein kann: ein Verbindungsfehler, eine Zeitüberschreitung, 429, 502, 503 oder 504. Wartet, wie die Website es verlangt (Retry-After), oder 1, 2, 4 ... Sekunden; nie über --max-time hinaus.</translation>
    </message>
    <message>
        <source>Show the agent&apos;s info and debug lines (its &quot;loaded&quot; line among them) and Qt&apos;s own warnings.</source>
        <translation>Die Info- und Debug-Zeilen des Agenten (darunter seine „loaded“-Zeile) und Qts eigene Warnungen zeigen.</translation>
    </message>
    <message>
        <source>more than a plugin and an address given</source>
        <translation>mehr als ein Plugin und eine Adresse angegeben</translation>
    </message>
    <message>
        <source>no URL given, only the plugin %1</source>
        <translation>keine URL angegeben, nur das Plugin %1</translation>
    </message>
    <message>
        <source>no URL given: the address of a search-results page</source>
        <translation>keine URL angegeben: die Adresse einer Ergebnisseite</translation>
    </message>
    <message>
        <source>Write the pages the search read, as the site sent them, to FILE as a WARC file (gzipped when FILE ends in .gz): what a bug report about a page the agent misreads needs. No password of the address and no cookie is written.</source>
        <translation>Die Seiten, die die Suche gelesen hat, so wie die Website sie geschickt hat, als WARC-Datei in DATEI schreiben (mit gzip gepackt, wenn DATEI auf .gz endet): was ein Fehlerbericht über eine Seite braucht, die der Agent falsch liest. Kein Passwort der Adresse und kein Cookie wird geschrieben.</translation>
    </message>
    <message>
        <source>--save-pages: no file named</source>
        <translation>--save-pages: keine Datei angegeben</translation>
    </message>
</context>
<context>
    <name>sqlite</name>
    <message>
        <source>file is not a database</source>
        <translation>die Datei ist keine Datenbank</translation>
    </message>
    <message>
        <source>database disk image is malformed</source>
        <translation>das Abbild der Datenbank ist beschädigt</translation>
    </message>
    <message>
        <source>database or disk is full</source>
        <translation>Datenbank oder Datenträger ist voll</translation>
    </message>
    <message>
        <source>disk I/O error</source>
        <translation>Ein-/Ausgabefehler des Datenträgers</translation>
    </message>
    <message>
        <source>unable to open database file</source>
        <translation>die Datenbankdatei lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>attempt to write a readonly database</source>
        <translation>Schreibversuch in eine schreibgeschützte Datenbank</translation>
    </message>
    <message>
        <source>database is locked</source>
        <translation>die Datenbank ist gesperrt</translation>
    </message>
</context>
<context>
    <name>statereading</name>
    <message>
        <source>The state to read (default: the one watch uses).</source>
        <translation>Der Zustand, der gelesen wird (Vorgabe: der, den watch verwendet).</translation>
    </message>
    <message>
        <source>%1: no such state yet; &apos;%2 watch&apos; makes it</source>
        <translation>%1: diese Zustandsdatei gibt es noch nicht; „%2 watch“ legt sie an</translation>
    </message>
</context>
<context>
    <name>thencommand</name>
    <message>
        <source>exited with %1</source>
        <translation>endete mit %1</translation>
    </message>
    <message>
        <source>was killed by %1</source>
        <translation>wurde durch %1 beendet</translation>
    </message>
    <message>
        <source>ended with status %1</source>
        <translation>endete mit dem Status %1</translation>
    </message>
    <message>
        <source>could not be started: %1</source>
        <translation>ließ sich nicht starten: %1</translation>
    </message>
    <message>
        <source>was ended: the watch was interrupted</source>
        <translation>wurde beendet: watch wurde unterbrochen</translation>
    </message>
    <message>
        <source>was ended: --max-time passed</source>
        <translation>wurde beendet: --max-time ist abgelaufen</translation>
    </message>
    <message>
        <source>was ended: it ran for --then-timeout %1 seconds</source>
        <translation>wurde beendet: er lief --then-timeout %1 Sekunden lang</translation>
    </message>
    <message>
        <source>the command was not run, the watch having been %1</source>
        <translation>der Befehl wurde nicht ausgeführt, da watch %1 wurde</translation>
    </message>
    <message>
        <source>stopped by --max-time</source>
        <translation>durch --max-time beendet</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>unterbrochen</translation>
    </message>
    <message>
        <source>the command %1</source>
        <translation>der Befehl %1</translation>
    </message>
</context>
<context>
    <name>userfile</name>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a character device</source>
        <translation>ein zeichenorientiertes Gerät</translation>
    </message>
    <message>
        <source>a block device</source>
        <translation>ein blockorientiertes Gerät</translation>
    </message>
    <message>
        <source>a FIFO (named pipe)</source>
        <translation>ein FIFO (benannte Pipe)</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>no regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1: %2: %3, not a file; nothing was read from it or written to it: give the name of a file</source>
        <translation>%1: %2: %3, keine Datei; nichts wurde daraus gelesen oder hineingeschrieben: den Namen einer Datei angeben</translation>
    </message>
    <message>
        <source>%1: %2: a symbolic link to %3, whose folder does not exist; make it, or give another file</source>
        <translation>%1: %2: ein symbolischer Link auf %3, dessen Ordner es nicht gibt; ihn anlegen oder eine andere Datei angeben</translation>
    </message>
</context>
<context>
    <name>valuename</name>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>SECONDS</source>
        <translation>SEKUNDEN</translation>
    </message>
    <message>
        <source>DAYS</source>
        <translation>TAGE</translation>
    </message>
    <message>
        <source>COMMAND</source>
        <translation>BEFEHL</translation>
    </message>
    <message>
        <source>WORD</source>
        <translation>WORT</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>FORMAT</source>
        <translation>FORMAT</translation>
    </message>
</context>
<context>
    <name>values</name>
    <message>
        <source>--%1: not a whole number: %2</source>
        <translation>--%1: keine ganze Zahl: %2</translation>
    </message>
    <message>
        <source>--%1: %2 is out of range: give a whole number from %3 to %4</source>
        <translation>--%1: %2 liegt außerhalb des Bereichs: eine ganze Zahl von %3 bis %4 angeben</translation>
    </message>
    <message>
        <source>--%1: %2 is not a number of seconds above 0 and up to %3</source>
        <translation>--%1 erwartet eine Zahl von Sekunden über 0 bis %3, nicht %2</translation>
    </message>
    <message>
        <source>--%1: %2 is not a number of days above 0 and up to %3</source>
        <translation>--%1 erwartet eine Zahl von Tagen über 0 bis %3, nicht %2</translation>
    </message>
    <message>
        <source>not an http or https address: &quot;%1&quot;</source>
        <translation>keine http- oder https-Adresse: „%1“</translation>
    </message>
</context>
<context>
    <name>warc</name>
    <message>
        <source>zlib could not compress a record</source>
        <translation>zlib konnte einen Eintrag nicht packen</translation>
    </message>
</context>
<context>
    <name>watchalert</name>
    <message>
        <source>&quot;%1&quot; works again, after failing since %2; %3 ads now</source>
        <translation>„%1“ funktioniert wieder (fehlgeschlagen seit %2); jetzt %3 Anzeigen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; failed on its last run, at %2</source>
        <translation>„%1“ ist beim letzten Lauf um %2 fehlgeschlagen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has failed on %2 runs in a row, since %3</source>
        <translation>„%1“ ist seit %3 in %2 Läufen nacheinander fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1: %2; %3. Said once; said again when it works.</source>
        <translation>%1: %2; %3. Diese Meldung erscheint nur einmal – und noch einmal, sobald die Suche wieder funktioniert.</translation>
    </message>
    <message>
        <source>failing</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>works again</source>
        <translation>funktioniert wieder</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has met no ad in %2 runs, since %3</source>
        <translation>„%1“ hat seit %3 in %2 Läufen keine Anzeige gefunden</translation>
    </message>
</context>
<context>
    <name>watchcommand</name>
    <message>
        <source>Remember what was reported in FILE (default: %1).</source>
        <translation>In DATEI speichern, was schon gemeldet wurde (Vorgabe: %1).</translation>
    </message>
    <message>
        <source>On a search&apos;s first run, report every ad as new instead of only remembering them.</source>
        <translation>Beim ersten Lauf einer Suche jede Anzeige als neu melden, statt sie nur festzuhalten.</translation>
    </message>
    <message>
        <source>Forget an ad that no run has met for DAYS (default 60); if it comes back, it is new again.</source>
        <translation>Eine Anzeige vergessen, die TAGE lang kein Lauf gefunden hat (Vorgabe 60); kommt sie wieder, ist sie wieder neu.</translation>
    </message>
    <message>
        <source>End --then&apos;s command (its whole process group) when it has run for SECONDS (default 300): the state stays locked while it runs. The ads are then reported again.</source>
        <translation>Den Befehl von --then (seine ganze Prozessgruppe) beenden, wenn er SEKUNDEN lang gelaufen ist (Vorgabe 300): solange er läuft, bleibt der Zustand gesperrt. Die Anzeigen werden dann erneut gemeldet.</translation>
    </message>
    <message>
        <source>List the watched searches of the state instead of running them.</source>
        <translation>Die beobachteten Suchen des Zustands auflisten, statt sie auszuführen.</translation>
    </message>
    <message>
        <source>usage: %1 watch --status [--state FILE] [--format table|json]</source>
        <translation>Aufruf: %1 watch --status [--state DATEI] [--format table|json]</translation>
    </message>
    <message>
        <source>--%1 is not for watch --status; %2</source>
        <translation>--%1 gilt nicht für watch --status; %2</translation>
    </message>
    <message>
        <source>--then: give the command to run; %1</source>
        <translation>--then: den auszuführenden Befehl angeben; %1</translation>
    </message>
    <message>
        <source>--then-timeout: is for --then&apos;s command; give --then COMMAND too</source>
        <translation>--then-timeout: gilt dem Befehl von --then; auch --then BEFEHL angeben</translation>
    </message>
    <message>
        <source>The saved searches are in FILE (default: %1), which watch add, remove and list edit and show; watched after the URLs given, if any.</source>
        <translation>Die gespeicherten Suchen stehen in DATEI (Vorgabe: %1), die watch add, remove und list bearbeiten und zeigen; beobachtet nach den angegebenen URLs, falls es welche gibt.</translation>
    </message>
    <message>
        <source>When a search has failed on N runs in a row (default 3), or brings no ad where it brought many, say so once on stderr and to --notify and --then; and once more when it works again.</source>
        <translation>Ist eine Suche in N Läufen nacheinander fehlgeschlagen (Vorgabe 3) oder bringt sie keine Anzeige mehr, wo sie viele brachte, das einmal auf stderr und an --notify und --then melden – und noch einmal, sobald sie wieder funktioniert.</translation>
    </message>
    <message>
        <source>no saved search in %1%2; save one with &apos;%3 watch add URL --name NAME&apos;</source>
        <translation>keine gespeicherte Suche in %1%2; eine mit „%3 watch add URL --name NAME“ speichern</translation>
    </message>
    <message>
        <source> (there is no such file yet)</source>
        <translation> (die Datei gibt es noch nicht)</translation>
    </message>
    <message>
        <source>the filter options are for the URLs given; a saved search keeps its own (&apos;%1 watch edit NAME&apos; with the filter options changes it)</source>
        <translation>die Filteroptionen gelten für die angegebenen URLs; eine gespeicherte Suche hat ihren eigenen Filter („%1 watch edit NAME“ mit den Filteroptionen ändert ihn)</translation>
    </message>
    <message>
        <source>Keep the reports as an Atom feed in FILE, for a feed reader: the last %1, and all of the last %2 days, up to %3 MiB. A report it could not take is put in by the next run.</source>
        <translation>Die Meldungen als Atom-Feed in DATEI halten, für einen Feedreader: die letzten %1 und alle der letzten %2 Tage, bis zu %3 MiB. Eine Meldung, die nicht hineinkam, trägt der nächste Lauf ein.</translation>
    </message>
    <message>
        <source>When a run has news, run COMMAND (/bin/sh -c) with the reports on its standard input; it has taken them when it exits 0, else the next run gives them again. stdout stays empty unless --format is given. An alert runs it too; SEARCHAGENT_EVENT says which: news, failing or healed.</source>
        <translation>Hat ein Lauf Neuigkeiten, BEFEHL (/bin/sh -c) mit den Meldungen auf seiner Standardeingabe ausführen; er hat sie angenommen, wenn er mit 0 endet, sonst gibt der nächste Lauf sie erneut. stdout bleibt leer, außer --format ist angegeben. Auch bei einer Warnung wird er ausgeführt; SEARCHAGENT_EVENT sagt, was es ist: news, failing oder healed.</translation>
    </message>
    <message>
        <source>Show a run&apos;s news as desktop notices, one a search (the session bus&apos;s notification service); what could not be shown comes again. stdout stays empty unless --format is given.</source>
        <translation>Die Neuigkeiten eines Laufs als Desktop-Benachrichtigungen zeigen, eine je Suche (über den Benachrichtigungsdienst des Session-Busses); was nicht gezeigt werden konnte, kommt wieder. stdout bleibt leer, außer --format ist angegeben.</translation>
    </message>
    <message>
        <source>Between two searches of one site, wait a random 0.5 to 1.5 times SECONDS (default 3; 0: not at all), as a person would; a site that is asked too fast shuts a program out.</source>
        <translation>Zwischen zwei Suchen einer Website zufällig das 0,5- bis 1,5-Fache von SEKUNDEN warten (Vorgabe 3; 0: gar nicht), wie ein Mensch es täte; eine Website, die zu schnell gefragt wird, sperrt ein Programm aus.</translation>
    </message>
    <message>
        <source>--%1: give 0, or a number of seconds above 0 and up to 3600, not &quot;%2&quot;</source>
        <translation>--%1: 0 angeben oder eine Zahl von Sekunden über 0 bis 3600, nicht „%2“</translation>
    </message>
    <message>
        <source>From HH:MM to HH:MM local time (22:00-07:00), do not tell --then and --notify: the run searches and remembers as always, and the first run after the quiet hours hands their news on, each ad once. A saved search&apos;s quiet= holds its own news too.</source>
        <translation>Von HH:MM bis HH:MM Ortszeit (22:00-07:00) --then und --notify nichts melden: der Lauf sucht und merkt sich alles wie sonst, und der erste Lauf nach den stillen Stunden gibt ihre Neuigkeiten weiter, jede Anzeige einmal. Das quiet= einer gespeicherten Suche hält auch deren eigene Neuigkeiten zurück.</translation>
    </message>
    <message>
        <source>Runs each watched search (the URLs given, else the saved searches) and prints
only the ads that no earlier run with this state has seen, and those at a new
lowest price, that the search&apos;s filter lets through; nothing when there is no
news. A search that keeps failing is told of once, and once when it works again.

Save a search, then have the news reach you:
  %1 watch add URL --name Fahrräder --max-price 200 --exclude defekt
  a desktop notice every hour:
    systemctl --user enable --now %1-watch.timer
  or cron mails what it prints:
    30 7 * * *  %1 watch -q
  or a notifier takes it (each ad once; what it did not take comes again):
    %1 watch -q --then &apos;tail -n +2 | apprise -t &quot;$SEARCHAGENT_TITLE&quot; ntfy://my-topic&apos;

watch add URL: saves a search (--name, --pages, the filter options);
watch edit NAME|URL: changes one, keeping what it remembers;
watch remove NAME|URL: removes one and forgets its ads; watch list: shows them;
watch news: the last reports, newest first; watch history ID: an ad&apos;s prices.
Each has its own --help.</source>
        <translation>Führt jede beobachtete Suche aus (die angegebenen URLs, sonst die gespeicherten
Suchen) und gibt nur die Anzeigen aus, die kein früherer Lauf mit diesem Zustand
gesehen hat, und die zu einem neuen niedrigsten Preis, soweit der Filter der Suche
sie durchlässt; nichts, wenn es nichts Neues gibt. Eine Suche, die immer wieder
fehlschlägt, wird einmal gemeldet, und noch einmal, sobald sie wieder funktioniert.

Speichern Sie eine Suche; Neuigkeiten erreichen Sie dann so:
  %1 watch add URL --name Fahrräder --max-price 200 --exclude defekt
  als Desktop-Benachrichtigung jede Stunde:
    systemctl --user enable --now %1-watch.timer
  oder cron schickt die Ausgabe per E-Mail:
    30 7 * * *  %1 watch -q
  oder ein Benachrichtiger nimmt sie (jede Anzeige einmal; was er nicht annahm, kommt wieder):
    %1 watch -q --then &apos;tail -n +2 | apprise -t &quot;$SEARCHAGENT_TITLE&quot; ntfy://mein-thema&apos;

watch add URL: speichert eine Suche (--name, --pages, die Filteroptionen);
watch edit NAME|URL: ändert eine und behält, was sie sich gemerkt hat;
watch remove NAME|URL: entfernt eine und vergisst ihre Anzeigen; watch list: zeigt sie;
watch news: die letzten Meldungen, die neueste zuerst; watch history ID: die Preise einer Anzeige.
Jeder hat seine eigene --help.</translation>
    </message>
</context>
<context>
    <name>watchdelivery</name>
    <message>
        <source>its 1 new or cheaper ad will be reported to it again by the next run</source>
        <translation>der nächste Lauf meldet ihm die 1 neue oder günstigere Anzeige erneut</translation>
    </message>
    <message>
        <source>its %1 new or cheaper ads will be reported to it again by the next run</source>
        <translation>der nächste Lauf meldet ihm die %1 neuen oder günstigeren Anzeigen erneut</translation>
    </message>
    <message>
        <source>the alert of &quot;%1&quot; will be told again</source>
        <translation>die Warnung zu „%1“ wird erneut gegeben</translation>
    </message>
</context>
<context>
    <name>watchhistorycommand</name>
    <message>
        <source>Shows an ad&apos;s prices as the watch runs met them: a line a change, with the day it
was first met at that price, and a sparkline of them (as JSON, an array of
{&quot;price&quot;, &quot;seen&quot;}). The state keeps the last %1 changes of each ad it
remembers.</source>
        <translation>Zeigt die Preise einer Anzeige, wie die watch-Läufe sie fanden: eine Zeile je
Änderung mit dem Tag, an dem sie zuerst zu diesem Preis gefunden wurde, und eine
Sparkline daraus (als JSON ein Array aus {&quot;price&quot;, &quot;seen&quot;}). Der Zustand bewahrt
die letzten %1 Änderungen jeder Anzeige, die er sich merkt.</translation>
    </message>
    <message>
        <source>%1: no price of the ad &quot;%2&quot; is remembered; &apos;%3 watch news&apos; shows the ads reported, with their ids</source>
        <translation>%1: von der Anzeige „%2“ ist kein Preis bekannt; „%3 watch news“ zeigt die gemeldeten Anzeigen mit ihren IDs</translation>
    </message>
    <message>
        <source>%1, as the watch runs met it:
</source>
        <translation>%1, wie die watch-Läufe sie fanden:
</translation>
    </message>
</context>
<context>
    <name>watchnewscommand</name>
    <message>
        <source>Lists the last reports of the watch runs, newest first, with the name and address
of the search that found each: what a desktop notice had no room for, or what
a notifier was given. The state keeps the last %1, and all of the last %2 days,
up to %3.</source>
        <translation>Zeigt die letzten Meldungen der watch-Läufe, die neueste zuerst, mit Namen und
Adresse der Suche, die jede fand: was in einer Desktop-Benachrichtigung keinen
Platz hatte oder was ein Benachrichtiger bekam. Der Zustand behält die letzten %1
und alle der letzten %2 Tage, bis zu %3.</translation>
    </message>
    <message>
        <source>List at most N reports (default %1).</source>
        <translation>Höchstens N Meldungen zeigen (Vorgabe %1).</translation>
    </message>
    <message>
        <source>%1: no report yet; each run of &apos;%2 watch&apos; with news adds its own</source>
        <translation>%1: noch keine Meldung; jeder Lauf von „%2 watch“ mit Neuigkeiten fügt seine hinzu</translation>
    </message>
</context>
<context>
    <name>watchrun</name>
    <message>
        <source>1 ad</source>
        <translation>1 Anzeige</translation>
    </message>
    <message>
        <source>%1 ads</source>
        <translation>%1 Anzeigen</translation>
    </message>
    <message>
        <source>%1 is being updated by another %2; waiting for it</source>
        <translation>%1 wird gerade von einem anderen %2 aktualisiert; es wird gewartet</translation>
    </message>
    <message>
        <source>%1 is in use by another %2; waited %3 seconds for it (SEARCHAGENT_WATCH_WAIT sets how long)</source>
        <translation>%1 wird von einem anderen %2 verwendet; %3 Sekunden darauf gewartet (SEARCHAGENT_WATCH_WAIT legt fest, wie lange)</translation>
    </message>
    <message>
        <source>; this run is not remembered, and its news will be reported by the next</source>
        <translation>; dieser Lauf wird nicht gemerkt, seine Neuigkeiten meldet der nächste</translation>
    </message>
    <message>
        <source>first run of &quot;%1&quot;: remembered %2; later runs report what is new</source>
        <translation>erster Lauf von „%1“: %2 gemerkt; spätere Läufe melden, was neu ist</translation>
    </message>
    <message>
        <source>first run of &quot;%1&quot; met no ad; the first run that meets ads remembers them</source>
        <translation>der erste Lauf von „%1“ hat keine Anzeige gefunden; der erste Lauf, der Anzeigen findet, merkt sie sich</translation>
    </message>
    <message>
        <source>1 new or cheaper ad</source>
        <translation>1 neue oder günstigere Anzeige</translation>
    </message>
    <message>
        <source>%1 new or cheaper ads</source>
        <translation>%1 neuen oder günstigeren Anzeigen</translation>
    </message>
    <message>
        <source>; nothing of this run is remembered</source>
        <translation>; von diesem Lauf wird nichts gemerkt</translation>
    </message>
    <message>
        <source>interrupted by %1; reported the %2 that the pages that came whole brought, and ran no further search</source>
        <translation>durch %1 unterbrochen; die %2 der vollständig angekommenen Seiten gemeldet und keine weitere Suche ausgeführt</translation>
    </message>
    <message>
        <source>stopped by --max-time %1 (seconds); reported the %2 that the pages that came whole brought, and ran no further search</source>
        <translation>durch --max-time %1 (Sekunden) beendet; die %2 der vollständig angekommenen Seiten gemeldet und keine weitere Suche ausgeführt</translation>
    </message>
    <message>
        <source>&apos;%1 search %2 -v&apos; shows more</source>
        <translation>„%1 search %2 -v“ zeigt mehr</translation>
    </message>
    <message>
        <source>the 1 new or cheaper ad will be reported again</source>
        <translation>die 1 neue oder günstigere Anzeige wird erneut gemeldet</translation>
    </message>
    <message>
        <source>the %1 new or cheaper ads will be reported again</source>
        <translation>die %1 neuen oder günstigeren Anzeigen werden erneut gemeldet</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2</source>
        <translation>„%1“: %2</translation>
    </message>
    <message>
        <source>this run is %1 days after the state&apos;s last run (%2), longer than --forget-after: it forgets only what a run a day after that one would; if the clock is wrong, set it right</source>
        <translation>dieser Lauf ist %1 Tage nach dem letzten Lauf des Zustands (%2), länger als --forget-after: er vergisst nur, was ein Lauf einen Tag nach jenem vergessen hätte; geht die Uhr falsch, sie richtig stellen</translation>
    </message>
    <message>
        <source>the site refuses this program: run it less often (--pace, the timer&apos;s interval) and open %1 in a browser</source>
        <translation>die Website weist dieses Programm ab: seltener ausführen (--pace, der Abstand des Timers) und %1 im Browser öffnen</translation>
    </message>
    <message>
        <source>the site is down or busy: it is tried again</source>
        <translation>die Website ist nicht erreichbar oder überlastet: sie wird erneut versucht</translation>
    </message>
    <message>
        <source>open %1 in a browser; &apos;%2 check %1&apos; tells what changed; a newer agent may be needed</source>
        <translation>%1 im Browser öffnen; „%2 check %1“ sagt, was sich geändert hat; vielleicht ist ein neuerer Agent nötig</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: left for later: the site asked to wait until %2</source>
        <translation>„%1“: auf später verschoben: die Website bat, bis %2 zu warten</translation>
    </message>
</context>
<context>
    <name>watchstate</name>
    <message>
        <source>unknown SQLite error</source>
        <translation>unbekannter SQLite-Fehler</translation>
    </message>
    <message>
        <source>%1: cannot make the folder: %2</source>
        <translation>%1: der Ordner lässt sich nicht anlegen: %2</translation>
    </message>
    <message>
        <source>SEARCHAGENT_WATCH_WAIT: must be a whole number of seconds from 0 to %1, not &quot;%2&quot;</source>
        <translation>SEARCHAGENT_WATCH_WAIT: muss eine ganze Zahl von Sekunden von 0 bis %1 sein, nicht „%2“</translation>
    </message>
    <message>
        <source>%1: cannot open the state: %2</source>
        <translation>%1: der Zustand lässt sich nicht öffnen: %2</translation>
    </message>
    <message>
        <source>Qt&apos;s SQLite driver (QSQLITE) is not installed: install libqt%1sql%1-sqlite</source>
        <translation>Qts SQLite-Treiber (QSQLITE) ist nicht installiert: libqt%1sql%1-sqlite installieren</translation>
    </message>
    <message>
        <source>%1: not a state of %2 watch (%3); it is left as it is</source>
        <translation>%1: kein Zustand von %2 watch (%3); er bleibt, wie er ist</translation>
    </message>
    <message>
        <source>%1: a state of a newer %2 (version %3; this one reads up to %4); it is left as it is</source>
        <translation>%1: ein Zustand eines neueren %2 (Version %3; dieses liest bis %4); er bleibt, wie er ist</translation>
    </message>
    <message>
        <source>%1: an SQLite database, but not a state of %2 watch; it is left as it is</source>
        <translation>%1: eine SQLite-Datenbank, aber kein Zustand von %2 watch; sie bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>%1: its folder %2 cannot be written to, and each run keeps SQLite&apos;s journal there; make the folder writable or give --state FILE in another</source>
        <translation>%1: in seinen Ordner %2 lässt sich nicht schreiben, und jeder Lauf legt dort das Journal von SQLite ab; den Ordner beschreibbar machen oder --state DATEI in einem anderen angeben</translation>
    </message>
    <message>
        <source>%1: cannot be written to; make it writable (chmod u+w) or give --state FILE</source>
        <translation>%1: nicht beschreibbar; beschreibbar machen (chmod u+w) oder --state DATEI angeben</translation>
    </message>
    <message>
        <source>%1: its folder %2 does not exist</source>
        <translation>%1: sein Ordner %2 existiert nicht</translation>
    </message>
    <message>
        <source>%1: cannot make the state: %2</source>
        <translation>%1: der Zustand lässt sich nicht anlegen: %2</translation>
    </message>
    <message>
        <source>%1: belongs to %2, and you may not read it; run as %2, or give --state FILE of your own</source>
        <translation>%1: gehört %2 und ist für Sie nicht lesbar; als %2 ausführen oder --state DATEI mit einer eigenen Datei angeben</translation>
    </message>
    <message>
        <source>the table %1</source>
        <translation>die Tabelle %1</translation>
    </message>
    <message>
        <source>the column %1.%2</source>
        <translation>die Spalte %1.%2</translation>
    </message>
    <message>
        <source>a layout number</source>
        <translation>eine Nummer des Aufbaus</translation>
    </message>
    <message>
        <source>%1: a state made by another version of %2, or changed by hand (version %3, without %4); it is left as it is: remove it to start again (its ads are then new once more), or give --state FILE</source>
        <translation>%1: ein Zustand einer anderen Version von %2 oder von Hand geändert (Version %3, ohne %4); er bleibt, wie er ist: ihn entfernen, um neu zu beginnen (seine Anzeigen sind dann noch einmal neu), oder --state DATEI angeben</translation>
    </message>
    <message>
        <source>the disk holding %1 is full: free space, or give --state FILE elsewhere</source>
        <translation>der Datenträger mit %1 ist voll: Platz schaffen oder --state DATEI anderswo angeben</translation>
    </message>
    <message>
        <source>%1: the disk cannot be written or read (%2): check it, or give --state FILE elsewhere</source>
        <translation>%1: der Datenträger lässt sich nicht beschreiben oder lesen (%2): ihn prüfen oder --state DATEI anderswo angeben</translation>
    </message>
    <message>
        <source>%1: the state is damaged (%2); &apos;sqlite3 %1 .recover&apos; may save what it holds, or remove it to start again (its ads are then new once more)</source>
        <translation>%1: der Zustand ist beschädigt (%2); „sqlite3 %1 .recover“ rettet vielleicht, was er enthält; sonst entfernen Sie ihn, um neu zu beginnen (seine Anzeigen gelten dann wieder als neu)</translation>
    </message>
    <message>
        <source>%1: belongs to %2, and you may not write it; run as %2, or give --state FILE of your own</source>
        <translation>%1: gehört %2 und ist für Sie nicht beschreibbar; als %2 ausführen oder --state DATEI mit einer eigenen Datei angeben</translation>
    </message>
    <message>
        <source>no place for the state: neither XDG_STATE_HOME nor HOME is set; give --state FILE</source>
        <translation>kein Ort für den Zustand: weder XDG_STATE_HOME noch HOME ist gesetzt; --state DATEI angeben</translation>
    </message>
</context>
<context>
    <name>watchstatus</name>
    <message>
        <source>1 ad</source>
        <translation>1 Anzeige</translation>
    </message>
    <message>
        <source>%1 ads</source>
        <translation>%1 Anzeigen</translation>
    </message>
    <message>
        <source>%1: no such state; no watch has run with it</source>
        <translation>%1: diese Zustandsdatei gibt es noch nicht; watch ist damit noch nicht gelaufen</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keiner</translation>
    </message>
    <message>
        <source>  last run:       %1
</source>
        <translation>  letzter Lauf:               %1
</translation>
    </message>
    <message>
        <source>  last whole run: %1</source>
        <translation>  letzter vollständiger Lauf: %1</translation>
    </message>
    <message>
        <source>, which met %1
</source>
        <translation>, der %1 fand
</translation>
    </message>
    <message>
        <source>  remembered:     %1
</source>
        <translation>  bekannt:                    %1
</translation>
    </message>
    <message>
        <source>  last failure:   %1
</source>
        <translation>  letzter Fehler:             %1
</translation>
    </message>
    <message>
        <source>no searches watched yet
</source>
        <translation>noch keine Suchen beobachtet
</translation>
    </message>
    <message>
        <source>  failing since %1: %2
</source>
        <translation>  fehlgeschlagen seit %1: %2
</translation>
    </message>
    <message>
        <source>the site refuses this program</source>
        <translation>die Website weist dieses Programm ab</translation>
    </message>
    <message>
        <source>the site is down or busy</source>
        <translation>die Website ist nicht erreichbar oder überlastet</translation>
    </message>
    <message>
        <source>the page shows no ads</source>
        <translation>die Seite zeigt keine Anzeigen</translation>
    </message>
    <message>
        <source>  failing:        %1
</source>
        <translation>  Fehler:                     %1
</translation>
    </message>
</context>
</TS>
