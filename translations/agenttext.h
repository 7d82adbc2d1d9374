// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
#ifndef AGENTTEXT_H
#define AGENTTEXT_H

#include <QString>
#include <QStringList>
#include <QTranslator>

class QLocale;

// The agent's own texts in the language of its host. The agent is a guest in the host's
// process: it installs no translator on the application (that would send a LanguageChange
// to every window of the host, and put the agent's catalogue before the host's own) but
// keeps one of its own, asked for the agent's texts alone. Qt's texts stay Qt's: the
// host's catalogue of Qt translates them.
namespace AgentText {

// source in the language of the catalogue open on this thread (see Catalogue); source
// itself when none is open or it has no translation. lupdate collects the calls.
QString translate(const char *context, const char *source);

// pattern with %1 to %9 replaced by values, all in one pass: a value that holds "%2" (an
// address's "%2F", a server's text) stays as it is, wherever a translation moves its
// place. A place without a value, and any other %, stay as they are.
QString filled(const QString &pattern, const QStringList &values);

// The agent's catalogue for a locale, open on the thread that made it for as long as it
// lives. Each search opens it for the host's locale of that moment; a search started
// while another waits for a page opens its own, and gives the other's back when it ends.
class Catalogue
{
public:
    explicit Catalogue(const QLocale &locale);
    ~Catalogue();
    Catalogue(const Catalogue &) = delete;
    Catalogue &operator=(const Catalogue &) = delete;

    // The folder in the agent's resources that holds its catalogues.
    static QString folder();

private:
    QTranslator translator;
    const QTranslator *previous;
};

} // namespace AgentText

#endif // AGENTTEXT_H
