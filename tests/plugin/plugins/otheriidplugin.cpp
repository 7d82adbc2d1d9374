// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// A well-formed Qt plugin for some other host's interface.
#include <QObject>
#include <QtPlugin>

class OtherIidPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.example.SomethingElse")
};

#include "otheriidplugin.moc"
