// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tarvek
{

// The JSON of a saved session, written by hand so that a row of the table stays on one line
// and the numbers are the shortest that read back the same. SessionFile::toJson() writes
// the whole session with it.
class SessionWriter
{
public:
    QByteArray out;

    void raw(const char *text) { out += text; }
    void newline(int depth)
    {
        out += '\n';
        out.append(depth * 2, ' ');
    }
    void key(const char *name, int depth)
    {
        newline(depth);
        out += '"';
        out += name;
        out += "\": ";
    }

    // NaN, the infinities and -0 as the texts "nan", "inf", "-inf" and "-0".
    void number(double value);
    void integer(qint64 value) { out += QByteArray::number(value); }
    void boolean(bool value) { out += value ? "true" : "false"; }
    // A multi-line text (a report block) as the list of its CR LF lines.
    void lines(const QString &value);
    void text(const QString &value);
};

} // namespace tarvek
