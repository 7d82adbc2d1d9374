// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef FAILUREPARTS_H
#define FAILUREPARTS_H

#include <QString>

// A search's failure as the state keeps it: what failed, in parts rather than in the
// sentence of the run that met it, so that watch --status says it in the language of the
// person who reads it, whichever language the run spoke (cron often sets none).
struct FailureParts
{
    enum class Cause {
        None,               // the run came whole
        Agent,              // the agent's failure: text, status
        NoAdYet,            // no ad on the page, in no run yet
        NoAdWhereThereWere, // no ad on the page, where the last whole run met ads
    };
    Cause cause = Cause::None;
    int ads = 0;      // NoAdWhereThereWere: the ads the last whole run met
    int status = 0;   // Agent: the server's HTTP status; 0 when it sent none
    QString text;     // Agent: the agent's text, as it said it
    QString language; // Agent: the language of text (Language::spoken())

    static FailureParts agent(const QString &text, int status);
    static FailureParts noAdYet() { return {Cause::NoAdYet, 0, 0, {}, {}}; }
    static FailureParts noAdWhereThereWere(int ads) { return {Cause::NoAdWhereThereWere, ads, 0, {}, {}}; }

    bool isNone() const { return cause == Cause::None; }

    // The failure in the language spoken now. The agent's text is said as it is in the
    // language it was said in; in another, what the parts tell (the server's status), then
    // the text, named as the agent's words in its language.
    QString said() const;

    // As the state keeps them: a small JSON object. From one that a person changed or that
    // does not parse: Agent, with the sentence fallback as its text, in no language known.
    QString stored() const;
    static FailureParts fromStored(const QString &stored, const QString &fallback);
};

#endif // FAILUREPARTS_H
