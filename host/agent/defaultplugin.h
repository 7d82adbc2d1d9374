// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef DEFAULTPLUGIN_H
#define DEFAULTPLUGIN_H

#include <QString>

// The agent that was built with this program, used when no --plugin is named: run from
// its build folder, the plugin of that build; installed, the plugin in the folder it was
// installed to, found relative to the program so that the installed tree may move.
QString defaultPluginFile();

#endif // DEFAULTPLUGIN_H
