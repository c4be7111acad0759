/*
 * Turns standard input into signals, one per line, then one at its end.
 */
#include "platform/StdinReader.h"

#include <QTextStream>

#include <cstdio>

namespace platform {

void StdinReader::run()
{
    QTextStream in(stdin);
    QString text;
    while (in.readLineInto(&text))
        Q_EMIT line(text);
    Q_EMIT ended();
}

} // namespace platform
