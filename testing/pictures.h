// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef PICTURES_H
#define PICTURES_H

#include <QByteArray>

// A PNG image of width x height pixels in one colour, written without QtGui (the local
// marketplace knows QtNetwork only), its pixels compressed with QtCore's zlib.
QByteArray solidColourPng(int width, int height, quint8 red, quint8 green, quint8 blue);

#endif // PICTURES_H
