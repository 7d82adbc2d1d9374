// SPDX-License-Identifier: MIT

#include "eventloops.h"

#include <QCoreApplication>
#include <QTimer>

void EventLoops::recoverFromQuit()
{
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
}
